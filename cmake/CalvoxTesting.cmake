# calvox_add_test(<name> SOURCES <files...> LIBS <targets...> [OFFSCREEN | X11] [LABELS <labels...>])
# Declares a GoogleTest executable and registers each of its cases with CTest by name.
# OFFSCREEN runs the cases on Qt's offscreen platform (no X server needed); X11 runs every
# case on a private Xvfb of its own (tools/with-xvfb), which accepts connections before
# the case starts.
find_package(GTest REQUIRED)
include(GoogleTest)

function(calvox_add_test name)
  cmake_parse_arguments(T "OFFSCREEN;X11" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env ${T_ENVIRONMENT})
  if(T_OFFSCREEN)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  if(T_X11)
    list(APPEND env QT_QPA_PLATFORM=xcb)
    # gtest_discover_tests starts the executable, for listing and for every case, through
    # the target's emulator.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tools/with-xvfb")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
