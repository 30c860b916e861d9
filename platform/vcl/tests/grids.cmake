suite_test(vcl_grids_tests SANITIZE QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GridsInputTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridsPaintTest.cpp
  LIBS vcl Qt6::Test)

# Renders a plain string grid (fixed cells, a selection, an open editor) into a PNG for review:
#   QT_QPA_PLATFORM=offscreen build/platform/vcl/vcl_grid_snapshot build/stringgrid.png
if(NOT SUITE_SANITIZE)
  add_executable(vcl_grid_snapshot ${CMAKE_CURRENT_LIST_DIR}/GridSnapshot.cpp)
  target_link_libraries(vcl_grid_snapshot PRIVATE vcl)
  suite_warnings(vcl_grid_snapshot)
endif()
