# sr_collect_sources(OUT dir...): the .cpp and .h files directly in the folders.
function(sr_collect_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# sr_logic_library(NAME DIRS dir... DEPS target...)
# A static library of one area's logic: every .cpp directly in the given folders (ui/
# subfolders belong to the window libraries). No Widgets here.
function(sr_logic_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  sr_collect_sources(sources ${ARG_DIRS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY SR_LOGIC_TARGETS ${name})
endfunction()

# sr_window_library(NAME DIRS dir... DEPS target...)
# A static library of one area's windows (a ui/ folder). Links Widgets.
function(sr_window_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  sr_collect_sources(sources ${ARG_DIRS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets Qt6::PrintSupport)
  set_property(GLOBAL APPEND PROPERTY SR_WINDOW_TARGETS ${name})
endfunction()

# sr_test_executable(NAME DIRS dir... LIBS target... [WIDGETS])
# One GoogleTest executable from the .cpp files of the given test folders, run by ctest
# offscreen with a time-out on every test. WIDGETS gives it a QApplication.
function(sr_test_executable name)
  cmake_parse_arguments(ARG "WIDGETS" "" "DIRS;LIBS" ${ARGN})
  sr_collect_sources(sources ${ARG_DIRS})
  add_executable(${name} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE sr_testmain_widgets)
  else()
    target_link_libraries(${name} PRIVATE sr_testmain_gui)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} sr_testsupport GTest::gtest GTest::gmock Qt6::Test)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
