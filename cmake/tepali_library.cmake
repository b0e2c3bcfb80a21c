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

# Each target also precompiles, once, the headers from outside the tree (the standard library, Qt and
# the other libraries) that a share of its sources reach, through their own includes and the tree's
# headers they include; every unit of the target starts from them, in the build and in the pass of
# scripts/check-unity --alone, which then compiles each file with nothing of the tree before it: a
# missing include of ours fails there. A library hands its list on to every target that links it,
# so a header of the library starts, wherever it is included, from at least what it started from in
# the pass: an outside header of that list cannot go missing when batches shift. Loading them costs
# a unit about half of what parsing them would (GCC 12 restores the whole precompiled header, used
# or not), so a header that only a few sources reach stays out. What is included inside an #if is
# left out (a platform's own headers). Targets not made here (programs of one source, the test
# environment, the benchmarks) build no precompiled header: see CMakeLists.txt.
set(TEPALI_PRECOMPILED_SHARE 25 CACHE STRING
    "Percent of a target's sources that must reach an outside header for it to be precompiled")

# The outside headers `file` reaches, through the tree's headers it includes; remembered per file.
function(tepali_outside_reach file out)
    string(MD5 key "${file}")
    get_property(known GLOBAL PROPERTY TEPALI_REACH_${key} SET)
    if(known)
        get_property(reach GLOBAL PROPERTY TEPALI_REACH_${key})
        set(${out} "${reach}" PARENT_SCOPE)
        return()
    endif()
    # Set before the walk, so that a cycle of includes ends.
    set_property(GLOBAL PROPERTY TEPALI_REACH_${key} "")
    set(reach "")
    get_filename_component(folder "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*(if|endif|include)")
    set(depth 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*if")
            math(EXPR depth "${depth} + 1")
        elseif(line MATCHES "^[ \t]*#[ \t]*endif")
            math(EXPR depth "${depth} - 1")
        elseif(depth EQUAL 0 AND line MATCHES "include[ \t]*([<\"])([^>\"]+)[>\"]")
            set(mark "${CMAKE_MATCH_1}")
            set(named "${CMAKE_MATCH_2}")
            set(ours "")
            if(mark STREQUAL "\"" AND EXISTS "${folder}/${named}")
                set(ours "${folder}/${named}")
            elseif(EXISTS "${CMAKE_SOURCE_DIR}/${named}" AND named MATCHES "^(apps|bench|testing|tepali_[a-z]+)/")
                set(ours "${CMAKE_SOURCE_DIR}/${named}")
            endif()
            if(ours)
                tepali_outside_reach("${ours}" more)
                list(APPEND reach ${more})
            elseif(mark STREQUAL "<")
                list(APPEND reach "<${named}>")
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_property(GLOBAL PROPERTY TEPALI_REACH_${key} "${reach}")
    set(${out} "${reach}" PARENT_SCOPE)
endfunction()

# Precompiles for `target` the outside headers that TEPALI_PRECOMPILED_SHARE percent of its `sources`
# reach; `scope` PUBLIC hands them on to the targets that link it.
function(tepali_precompile target scope sources)
    set(reached "")
    set(count 0)
    foreach(file IN LISTS sources)
        if(file MATCHES "\\.cpp$")
            tepali_outside_reach("${file}" reach)
            list(APPEND reached ${reach})
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    set(candidates "")
    foreach(header IN LISTS reached)
        string(MD5 key "${header}")
        if(NOT DEFINED uses_${key})
            set(uses_${key} 0)
            list(APPEND candidates "${header}")
        endif()
        math(EXPR uses_${key} "${uses_${key}} + 1")
    endforeach()
    set(headers "")
    foreach(header IN LISTS candidates)
        string(MD5 key "${header}")
        math(EXPR share "${uses_${key}} * 100 - ${count} * ${TEPALI_PRECOMPILED_SHARE}")
        if(share GREATER_EQUAL 0)
            list(APPEND headers "${header}")
        endif()
    endforeach()
    list(SORT headers)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS OFF)
    target_precompile_headers(${target} ${scope} ${headers})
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
    tepali_precompile(${name} PUBLIC "${lib_sources}")
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${TEPALI_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    # A library with only headers so far still links as an empty archive.
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)

    set(fixtures "")
    if(ARG_TESTING_LIBRARY AND testing_sources)
        add_library(${name}_testing STATIC ${testing_sources})
        tepali_unity(${name}_testing)
        tepali_precompile(${name}_testing PUBLIC "${testing_sources}")
        target_compile_options(${name}_testing PRIVATE ${TEPALI_WARNINGS})
        target_link_libraries(${name}_testing PUBLIC ${name} ${ARG_TEST_DEPENDS} Qt6::Test)
        set(fixtures ${name}_testing)
    else()
        list(APPEND test_sources ${testing_sources})
    endif()

    if(test_sources)
        add_executable(${name}_tests ${test_sources})
        tepali_unity(${name}_tests)
        # The printers must be seen by every assertion, so every test unit starts from them too. Named
        # from the include path, so that the precompiled header holds no path of this clone and
        # ccache finds its result in another.
        tepali_precompile(${name}_tests PRIVATE "${test_sources}")
        target_precompile_headers(${name}_tests PRIVATE <testing/printers.h>)
        target_compile_options(${name}_tests PRIVATE ${TEPALI_WARNINGS})
        target_link_libraries(${name}_tests PRIVATE ${name} ${fixtures} ${ARG_TEST_DEPENDS}
            ${ARG_TEST_MAIN} Qt6::Test)
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Lima")
    endif()
endfunction()
