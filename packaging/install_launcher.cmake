# Runs at install time, when the final prefix is known: the launcher names the installed
# executable and starts it in the folder that holds Skins/, so the default skin is found.
# Expects KELVANE_LAUNCHER_TEMPLATE, KELVANE_LAUNCHER_WORK_FILE, KELVANE_BINDIR and KELVANE_DATADIR.
set(KELVANE_EXECUTABLE "${CMAKE_INSTALL_PREFIX}/${KELVANE_BINDIR}/Kelvane")
set(KELVANE_DATA_FOLDER "${CMAKE_INSTALL_PREFIX}/${KELVANE_DATADIR}/kelvane")
configure_file("${KELVANE_LAUNCHER_TEMPLATE}" "${KELVANE_LAUNCHER_WORK_FILE}" @ONLY)
file(INSTALL "${KELVANE_LAUNCHER_WORK_FILE}"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/${KELVANE_DATADIR}/applications")
