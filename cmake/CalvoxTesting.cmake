# calvox_add_test(<name> SOURCES <files...> LIBS <targets...> [OFFSCREEN | X11] [LABELS <labels...>]
#                 [SLOW <Suite.Case...>])
# Declares a GoogleTest executable and registers each of its cases with CTest by name. The
# cases named after SLOW carry the label `slow` as well (ctest -LE slow leaves them out).
# OFFSCREEN runs the cases on Qt's offscreen platform (no X server needed); X11 runs every
# case on a private Xvfb of its own (tools/with-xvfb), which accepts connections before
# the case starts.
find_package(GTest REQUIRED)
include(GoogleTest)

function(calvox_add_test name)
  cmake_parse_arguments(T "OFFSCREEN;X11" "" "SOURCES;LIBS;LABELS;SLOW" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} calvox_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # One variable a property: gtest_discover_tests writes a list's items as separate values,
  # so a second item of ENVIRONMENT would be read as a property's name.
  set(platform "")
  set(sanitizer "")
  if(T_OFFSCREEN)
    set(platform QT_QPA_PLATFORM=offscreen)
  endif()
  if(T_X11)
    set(platform QT_QPA_PLATFORM=xcb)
    # libxkbcommon-x11 reads a keymap name with strndup past its end when Qt connects to X,
    # which AddressSanitizer's strict string checks report; the rest of its checks stay on.
    set(sanitizer "ASAN_OPTIONS=string_append::strict_string_checks=0")
    # gtest_discover_tests starts the executable, for listing and for every case, through
    # the target's emulator.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tools/with-xvfb")
  endif()
  set(properties "")
  if(platform)
    list(APPEND properties ENVIRONMENT "${platform}")
  endif()
  if(sanitizer)
    list(APPEND properties ENVIRONMENT_MODIFICATION "${sanitizer}")
  endif()
  set(filter "")
  if(T_SLOW)
    list(JOIN T_SLOW ":" slow_cases)
    set(filter TEST_FILTER "-${slow_cases}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${filter}
    PROPERTIES ${properties} LABELS "${T_LABELS}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(case IN LISTS T_SLOW)
    add_test(NAME ${case} COMMAND ${name} --gtest_filter=${case} WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(${case} PROPERTIES ${properties} LABELS "${T_LABELS};slow")
  endforeach()
endfunction()
