# The published page's web files and the browser tests' packages come from npm
# into node_modules (package.json, pinned by package-lock.json): the tool in
# the build tree, the golden pages, the fuzz targets, the packages and the
# Wine prefix's icon font read them there. A clone where npm has not run stops
# here with one line that says what to run.
function(tresslin_require_web_resources)
  set(manifest_file ${CMAKE_SOURCE_DIR}/package.json)
  file(READ ${manifest_file} manifest)
  set(needed)
  foreach(group dependencies devDependencies)
    string(JSON count ERROR_VARIABLE no_group LENGTH "${manifest}" ${group})
    if(no_group OR count EQUAL 0)
      continue()
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON package MEMBER "${manifest}" ${group} ${i})
      list(APPEND needed ${package}/package.json)
    endforeach()
  endforeach()
  string(JSON count LENGTH "${manifest}" tresslinResources files)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${manifest}" tresslinResources files ${i})
    string(JSON from GET "${manifest}" tresslinResources files ${name} from)
    list(APPEND needed ${from})
  endforeach()
  foreach(file IN LISTS needed)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/node_modules/${file})
      # The leading space keeps CMake from wrapping the line.
      message(FATAL_ERROR " node_modules/${file} is missing: run npm ci in ${CMAKE_SOURCE_DIR}"
        " (scripts/install-deps runs it)")
    endif()
  endforeach()
  # Another set of packages is checked again.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest_file})
endfunction()

tresslin_require_web_resources()
