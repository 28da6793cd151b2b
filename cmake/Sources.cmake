# Sources are found by folder: a new file joins its layer's library, and its *_test.cpp the layer's tests. The
# helpers of tests (any file under a testing/ folder) join the tests too, never the library.
function(tundrix_sources out)
    set(result "")
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(FILTER found EXCLUDE REGEX "_test\\.cpp$")
        list(FILTER found EXCLUDE REGEX "/testing/[^/]*$")
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tundrix_add_test_program name lib)
    set(tests "")
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
        file(GLOB_RECURSE helpers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(FILTER helpers INCLUDE REGEX "/testing/[^/]*$")
        list(FILTER helpers EXCLUDE REGEX "_test\\.cpp$")
        list(APPEND tests ${found} ${helpers})
    endforeach()
    if(NOT tests)
        return()
    endif()
    add_executable(${name} ${tests})
    target_link_libraries(${name} PRIVATE ${lib} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE TUNDRIX_TESTDATA_DIR="${TUNDRIX_TESTDATA_DIR}")
    # The leak checker's tracer crashes on the dynamic TLS of the software GL driver's libraries unless the
    # sanitizer leaves __tls_get_addr alone.
    # Mesa's software renderer draws on one thread, so golden images do not depend on the machine's cores.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=intercept_tls_get_addr=0;LP_NUM_THREADS=0")
endfunction()

# The tests' data files live in the repository, so a fresh clone tests on its own.
set(TUNDRIX_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/testdata")
