# One place for the compiler flags every target of the project shares.
add_library(orvane_flags INTERFACE)
target_compile_options(orvane_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(ORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(orvane_flags INTERFACE -Werror)
endif()
# Debug sections compressed: each test program links every library below it,
# and uncompressed debug information made a build tree three times larger,
# more than a machine with a few gigabytes free can hold.
target_compile_options(orvane_flags INTERFACE -gz)
target_link_options(orvane_flags INTERFACE -gz)
if(ORVANE_SANITIZE)
    target_compile_options(orvane_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
    target_link_options(orvane_flags INTERFACE -fsanitize=address,undefined)
endif()
# The C library first among the libraries every program links. The web
# engine's library defines a close() of its own, and the linker binds a
# program's close() to the first library that has one: every program of
# ours would then load the engine with its eighty-odd libraries at start,
# whether it shows a page or not. Handed to the linker itself, since the C++
# driver moves a plain -lc to the end. (The sanitizers' runtime must come
# first.)
if(NOT ORVANE_SANITIZE AND NOT ORVANE_FUZZ)
    target_link_options(orvane_flags INTERFACE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
endif()
if(ORVANE_FUZZ)
    # Coverage for libFuzzer in every library; the fuzz programs link the fuzzer itself.
    target_compile_options(orvane_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-omit-frame-pointer)
    target_link_options(orvane_flags INTERFACE -fsanitize=address,undefined)
endif()


# The programs of the tests without windows, which the sanitizer run builds
# alone.
add_custom_target(orvane_core_tests)

# Adds a GoogleTest executable. GUI tests run on Qt's offscreen platform so
# that no display is needed; the "gui" label keeps them out of the sanitizer run.
# Windows show their pages in a stand-in page view; ENGINE gives a test the
# browser engine's.
function(orvane_add_test name)
    cmake_parse_arguments(T "GUI;ENGINE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} orvane_testsupport GTest::gtest orvane_flags)
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen" "ORVANE_SCREEN=1024x768x32" "ORVANE_SWEEP_PAUSE=0")
    if(T_ENGINE)
        list(APPEND env "ORVANE_TEST_PAGE_VIEW=engine")
    endif()
    if(T_GUI)
        set_tests_properties(${name} PROPERTIES LABELS gui)
    else()
        set_tests_properties(${name} PROPERTIES LABELS core)
        add_dependencies(orvane_core_tests ${name})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# A subsystem's library: every source below its folder, static when it has
# sources.
function(orvane_add_library name)
    cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPENDS} orvane_flags)
endfunction()

# A test of what a user sees on a real X display, which xvfb-run gives it;
# one such test at a time, since xvfb-run -a can pick the same free display
# twice. Without xvfb-run the test is built but not run. TEST names the test
# when it is not the executable's name; ENVIRONMENT adds to its environment.
function(orvane_add_screen_test name)
    cmake_parse_arguments(T "" "TEST" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test orvane_testsupport GTest::gtest
                                          orvane_flags)
    if(NOT T_TEST)
        set(T_TEST ${name})
    endif()
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN)
        add_test(NAME ${T_TEST} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                                        $<TARGET_FILE:${name}>)
        set_tests_properties(${T_TEST} PROPERTIES LABELS gui TIMEOUT 600 RESOURCE_LOCK xvfb
            ENVIRONMENT "QT_QPA_PLATFORM=xcb;ORVANE_TEST_PAGE_VIEW=engine;ORVANE_SWEEP_PAUSE=0;${T_ENVIRONMENT}")
    endif()
endfunction()
