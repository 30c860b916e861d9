# What `cmake --install` puts in place: the component packages with the shared class library
# they and their programs link, their headers, the Designer plugins, and a CMake package
# configuration, so another project can build forms with the controls:
#   find_package(TavirexoSuite REQUIRED)
#   target_link_libraries(app PRIVATE TavirexoSuite::glivkit TavirexoSuite::stepwise)
# Headers keep their folders (#include "packages/glivkit/LumoButton.h"), under one folder of
# our own; the libraries find each other beside themselves ($ORIGIN).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SUITE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tavirexo-suite)
set(SUITE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tavirexo-suite)
set(SUITE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/TavirexoSuite)
set(suite_installed_libraries rtl vcl ide glivkit stepwise openpick5 openpick4)

foreach(target IN LISTS suite_installed_libraries)
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${SUITE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
install(TARGETS ${suite_installed_libraries} EXPORT TavirexoSuiteTargets
  LIBRARY DESTINATION ${SUITE_INSTALL_LIBDIR})
# Designer finds the plugins with QT_PLUGIN_PATH=<prefix>/lib/tavirexo-suite.
set_target_properties(glivkit_designer stepwise_designer PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS glivkit_designer stepwise_designer LIBRARY DESTINATION ${SUITE_INSTALL_LIBDIR}/designer)

foreach(folder platform/rtl platform/vcl platform/ide packages/glivkit packages/stepwise packages/openpick)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/ DESTINATION ${SUITE_INSTALL_INCLUDEDIR}/${folder}
    FILES_MATCHING PATTERN "*.h"
    PATTERN tests EXCLUDE PATTERN tools EXCLUDE PATTERN designer EXCLUDE PATTERN palette EXCLUDE)
endforeach()

install(EXPORT TavirexoSuiteTargets NAMESPACE TavirexoSuite:: DESTINATION ${SUITE_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TavirexoSuiteConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TavirexoSuiteConfig.cmake INSTALL_DESTINATION ${SUITE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TavirexoSuiteConfigVersion.cmake
  VERSION 1.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TavirexoSuiteConfig.cmake ${CMAKE_BINARY_DIR}/TavirexoSuiteConfigVersion.cmake
  DESTINATION ${SUITE_INSTALL_CMAKEDIR})

# An outside project configured and built against the installed tree, and its program run: a
# designed form with every control. Only the normal build runs it.
if(NOT SUITE_SANITIZE)
  add_test(NAME packages_outside_project COMMAND ${CMAKE_COMMAND}
    -DSUITE_BUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/outside-project
    -DPROJECT_SOURCE=${CMAKE_SOURCE_DIR}/packages/outside
    -DFORM=${CMAKE_SOURCE_DIR}/packages/stepwise/tests/data/EveryControl.ui
    -DGENERATOR=${CMAKE_GENERATOR} -DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -P ${CMAKE_SOURCE_DIR}/packages/outside/BuildAgainstInstall.cmake)
  set_tests_properties(packages_outside_project PROPERTIES LABELS unit TIMEOUT 600)
endif()
