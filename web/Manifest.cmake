# Writes SITE/files.json: the size in bytes of each file the page downloads.
set(entries "")
foreach(name skipper.js skipper.wasm skipper.data)
  file(SIZE "${SITE}/${name}" size)
  list(APPEND entries "  \"${name}\": ${size}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${SITE}/files.json" "{\n${body}\n}\n")
