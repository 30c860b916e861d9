# Helpers of the component packages: the package libraries and their Qt Designer plugins.
include_guard(DIRECTORY)
find_package(Qt6 REQUIRED COMPONENTS UiPlugin Designer UiTools)

# A component package: lib<name>.so with the registration entry point and its palette bitmaps.
#   suite_package(name SOURCES ... [LIBS ...])
# It links the shared class library (vcl, rtl) the programs link, so a package's controls and
# the program that uses them share one application and its exception sink; a program that
# uses a package's classes gets their base classes' library with it.
function(suite_package name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTORCC ON)
  target_link_libraries(${name} PUBLIC ide ${A_LIBS})
  suite_warnings(${name})
endfunction()

# A Qt Designer plugin module, built into <build>/designer so Designer finds every package's
# plugin in one folder (QT_PLUGIN_PATH=<build>, or copy them to Qt's plugins/designer).
#   suite_designer_plugin(name SOURCES ... LIBS ...)
function(suite_designer_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ide Qt6::UiPlugin ${A_LIBS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/designer)
  suite_warnings(${name})
endfunction()
