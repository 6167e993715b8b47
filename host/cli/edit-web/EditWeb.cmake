# The browser editor of edit (Linux; on Windows the property sheet). Its
# server is cpp-httplib, Debian's libcpp-httplib-dev, which is built as a
# Linux shared library only, so the Windows tool has no browser editor.
# The page's files (page/) are carried in the tool as a table of bytes.
set(TRESSLIN_EDIT_WEB ${CMAKE_CURRENT_SOURCE_DIR}/cli/edit-web)
if(WIN32)
  target_sources(tresslin_host_core PRIVATE ${TRESSLIN_EDIT_WEB}/EditWebAbsent.cpp)
  return()
endif()

find_path(TRESSLIN_HTTPLIB_INCLUDE httplib.h REQUIRED)
find_library(TRESSLIN_HTTPLIB_LIBRARY cpp-httplib REQUIRED)
target_sources(tresslin_host_core PRIVATE
  ${TRESSLIN_EDIT_WEB}/EditWeb.cpp ${TRESSLIN_EDIT_WEB}/EditSession.cpp
  ${TRESSLIN_EDIT_WEB}/EditServer.cpp ${TRESSLIN_EDIT_WEB}/EditPlatform_posix.cpp)
# The split build of the library wants the same features as it was built with.
target_compile_definitions(tresslin_host_core PRIVATE
  CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
target_link_libraries(tresslin_host_core PUBLIC ${TRESSLIN_HTTPLIB_LIBRARY})

file(GLOB TRESSLIN_EDITOR_FILES CONFIGURE_DEPENDS ${TRESSLIN_EDIT_WEB}/page/*)
set(TRESSLIN_EDITOR_TABLE "")
set(TRESSLIN_EDITOR_ARRAYS "")
set(index 0)
foreach(file IN LISTS TRESSLIN_EDITOR_FILES)
  get_filename_component(name ${file} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND TRESSLIN_EDITOR_ARRAYS "const char kFile${index}[] = {${bytes}};\n")
  string(APPEND TRESSLIN_EDITOR_TABLE "    {\"${name}\", std::string_view(kFile${index}, sizeof kFile${index})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(CONCAT TRESSLIN_EDITOR_SOURCE
  "// Generated from host/cli/edit-web/page/.\n#include \"host/cli/edit-web/EditorFiles.h\"\n\n#include <map>\n\n"
  "namespace {\n${TRESSLIN_EDITOR_ARRAYS}} // namespace\n\n"
  "std::optional<std::string_view> EditorFile(const std::string& strName)\n{\n"
  "    static const std::map<std::string, std::string_view> kFiles = {\n${TRESSLIN_EDITOR_TABLE}    };\n"
  "    auto found = kFiles.find(strName);\n"
  "    if (found == kFiles.end())\n        return std::nullopt;\n    return found->second;\n}\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/EditorFiles.cpp CONTENT "${TRESSLIN_EDITOR_SOURCE}" @ONLY)
target_sources(tresslin_host_core PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/EditorFiles.cpp)
