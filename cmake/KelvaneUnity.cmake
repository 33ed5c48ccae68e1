# The game's own libraries (the folders of the code map, not tests, tools or benchmarks) each
# compiled as one file: most of their compile time is spent reading the same Qt headers again
# for every file.

include(${CMAKE_CURRENT_LIST_DIR}/KelvaneTargets.cmake)

function(kelvane_unity_game_libraries)
  kelvane_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    if(type STREQUAL "STATIC_LIBRARY" AND NOT folder MATCHES "^(tests|bench|tools)")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
  endforeach()
endfunction()
