# One static library per folder: every .cpp below it except tests and test fixtures.
# Tests (*_test.cpp) and the shared fixtures of testing/ folders form one test executable.
#
# FOLDERS limits the sources to those subfolders, for a folder that holds other libraries too.
# TEST_MAIN replaces the test program's main() (widget tests need one with a QApplication).
# TESTING_LIBRARY makes the fixtures of testing/ a library of their own, <name>_testing, that the
# tests of other libraries can link.
set(TEPALI_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wsuggest-override -Wnon-virtual-dtor)
option(TEPALI_WERROR "Treat warnings in our code as errors" OFF)
if(TEPALI_WERROR)
    list(APPEND TEPALI_WARNINGS -Werror)
endif()

# Most of a unit's compile time goes to the Qt, QCoro and GoogleTest headers, so each target is
# compiled in batches of sources joined into one unit: on a two-core machine this halves the build.
# File-local names must then be unique in their target (scripts/check-unity); a unit joined this way
# is no header, so GCC's warning about types of internal linkage in headers does not apply.
option(TEPALI_UNITY "Compile each target's sources in batches of eight" ON)
function(tepali_unity target)
    if(TEPALI_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

function(tepali_library name)
    cmake_parse_arguments(ARG "TESTING_LIBRARY" "TEST_MAIN" "DEPENDS;TEST_DEPENDS;FOLDERS" ${ARGN})
    set(patterns "")
    if(ARG_FOLDERS)
        foreach(folder IN LISTS ARG_FOLDERS)
            list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
        endforeach()
    else()
        set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    endif()
    if(NOT ARG_TEST_MAIN)
        set(ARG_TEST_MAIN tepali_test_main)
    endif()
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${patterns})
    set(lib_sources "")
    set(test_sources "")
    set(testing_sources "")
    foreach(file IN LISTS all_sources)
        if(file MATCHES "_test\\.cpp$")
            list(APPEND test_sources "${file}")
        elseif(file MATCHES "/testing/")
            list(APPEND testing_sources "${file}")
        else()
            list(APPEND lib_sources "${file}")
        endif()
    endforeach()
    add_library(${name} STATIC ${lib_sources})
    tepali_unity(${name})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${TEPALI_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    # A library with only headers so far still links as an empty archive.
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)

    set(fixtures "")
    if(ARG_TESTING_LIBRARY AND testing_sources)
        add_library(${name}_testing STATIC ${testing_sources})
        tepali_unity(${name}_testing)
        target_compile_options(${name}_testing PRIVATE ${TEPALI_WARNINGS})
        target_link_libraries(${name}_testing PUBLIC ${name} ${ARG_TEST_DEPENDS} Qt6::Test)
        set(fixtures ${name}_testing)
    else()
        list(APPEND test_sources ${testing_sources})
    endif()

    if(test_sources)
        add_executable(${name}_tests ${test_sources})
        tepali_unity(${name}_tests)
        # The printers must be seen by every assertion, so every test source includes them first.
        target_compile_options(${name}_tests PRIVATE ${TEPALI_WARNINGS}
            -include "${CMAKE_SOURCE_DIR}/testing/printers.h")
        target_link_libraries(${name}_tests PRIVATE ${name} ${fixtures} ${ARG_TEST_DEPENDS}
            ${ARG_TEST_MAIN} Qt6::Test)
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Lima")
    endif()
endfunction()
