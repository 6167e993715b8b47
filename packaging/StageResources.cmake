# cmake -DMANIFEST=package.json -DOUT=DIR -P StageResources.cmake
#
# Writes the published page's web resources into DIR under their published
# names, as the tool reads them through package.json in the build tree: each
# file of the "tresslinResources" table from node_modules, less the first line
# named by "dropFirstLine" when the file starts with it.
file(READ "${MANIFEST}" manifest)
cmake_path(GET MANIFEST PARENT_PATH source_dir)
string(JSON count LENGTH "${manifest}" tresslinResources files)
math(EXPR last "${count} - 1")
file(MAKE_DIRECTORY "${OUT}")
foreach(i RANGE ${last})
  string(JSON name MEMBER "${manifest}" tresslinResources files ${i})
  string(JSON from GET "${manifest}" tresslinResources files ${name} from)
  set(file "${source_dir}/node_modules/${from}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file}: the web resource ${name} is missing (run scripts/install-deps)")
  endif()
  string(JSON drop ERROR_VARIABLE no_drop GET "${manifest}" tresslinResources files ${name} dropFirstLine)
  if(no_drop)
    file(COPY_FILE "${file}" "${OUT}/${name}")
    continue()
  endif()
  # Text files of npm packages; the line and its line end go.
  file(READ "${file}" bytes)
  string(LENGTH "${drop}" n)
  string(SUBSTRING "${bytes}" 0 ${n} head)
  if(head STREQUAL drop)
    string(SUBSTRING "${bytes}" ${n} -1 bytes)
    string(REGEX REPLACE "^\r?\n" "" bytes "${bytes}")
  endif()
  file(WRITE "${OUT}/${name}" "${bytes}")
endforeach()
