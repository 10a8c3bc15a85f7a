# Writes <ASSETS_DIR>/manifest.json: every file under the assets folder with its relative path and
# size, for the platforms whose packages cannot be listed (an APK): the game reads it where it
# cannot list a folder, and --validate fails when it no longer matches the folder.
#   cmake -DASSETS_DIR=<folder> -P asset_manifest.cmake
# The file is only rewritten when its text changes, through a temporary file renamed over it, so
# that two build folders of one tree never leave it half written.
if(NOT ASSETS_DIR OR NOT IS_DIRECTORY "${ASSETS_DIR}")
  message(FATAL_ERROR "asset manifest: no assets folder '${ASSETS_DIR}'")
endif()
set(manifest "${ASSETS_DIR}/manifest.json")
file(GLOB_RECURSE files RELATIVE "${ASSETS_DIR}" LIST_DIRECTORIES false "${ASSETS_DIR}/*")
list(REMOVE_ITEM files "manifest.json")
list(FILTER files EXCLUDE REGEX "^manifest\\.json\\.tmp")
list(SORT files)
set(text "{\n  \"files\": [")
set(sep "")
foreach(f IN LISTS files)
  # The names are written into JSON as they are, and opened by the same name on every platform:
  # anything but plain letters, digits and - _ . + @ space is refused here rather than written wrong.
  if(NOT f MATCHES "^[-A-Za-z0-9_.+@ /]+$")
    message(FATAL_ERROR "asset manifest: '${f}' has a character other than letters, digits and - _ . + @ space; rename it")
  endif()
  file(SIZE "${ASSETS_DIR}/${f}" size)
  string(APPEND text "${sep}\n    {\"path\": \"${f}\", \"size\": ${size}}")
  set(sep ",")
endforeach()
string(APPEND text "\n  ]\n}\n")
set(old "")
if(EXISTS "${manifest}")
  file(READ "${manifest}" old)
endif()
if(NOT old STREQUAL text)
  string(RANDOM LENGTH 12 suffix)
  file(WRITE "${manifest}.tmp${suffix}" "${text}")
  file(RENAME "${manifest}.tmp${suffix}" "${manifest}")
endif()
