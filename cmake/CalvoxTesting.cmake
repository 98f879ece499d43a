# calvox_add_test(<name> SOURCES <files...> LIBS <targets...> [OFFSCREEN] [LABELS <labels...>])
# Declares a GoogleTest executable and registers each of its cases with CTest by name.
# OFFSCREEN runs the cases on Qt's offscreen platform (no X server needed).
find_package(GTest REQUIRED)
include(GoogleTest)

function(calvox_add_test name)
  cmake_parse_arguments(T "OFFSCREEN" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env ${T_ENVIRONMENT})
  if(T_OFFSCREEN)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
