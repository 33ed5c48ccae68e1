# shellcheck shell=bash
# Finding a picture on a screenshot, for windows whose place nobody can ask: native Wayland
# windows are placed by the compositor, and the X server sees none of them.

hex_rows() { # hex_rows FILE: one line per row, every pixel as six hex digits
  local width
  width=$(identify -format '%w' "$1") || return 1
  convert "$1" -depth 8 rgb:- | od -An -v -tx1 -w$((3 * width)) | tr -d ' '
}

# picture_origin SCREEN PICTURE X Y: prints "x y", where the picture's top-left corner stands on
# the screen, found by a strip of 32 x 2 of its pixels from X,Y (pick a varied part of it).
picture_origin() {
  local strip top bottom
  strip=$(mktemp --suffix=.png) || return 1
  convert "$2" -crop "32x2+$3+$4" +repage "$strip" &&
    { read -r top; read -r bottom; } < <(hex_rows "$strip")
  rm -f "$strip"
  [ -n "$bottom" ] || return 1
  # awk stops reading at the first hit: the rows left unread are no failure.
  { hex_rows "$1" || true; } | awk -v top="$top" -v bottom="$bottom" -v px="$3" -v py="$4" '
    # A hit must start on a whole pixel and continue with the strip'\''s second row below it.
    wanted != "" && substr($0, wanted, length(bottom)) == bottom {
      print (wanted - 1) / 6 - px, NR - 2 - py; found = 1; exit
    }
    { wanted = ""
      line = $0; offset = 0
      while ((at = index(line, top)) > 0) {
        if ((offset + at - 1) % 6 == 0) { wanted = offset + at; break }
        offset += at; line = substr(line, at + 1)
      }
    }
    END { exit !found }'
}
