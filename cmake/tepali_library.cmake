# One static library per folder: every .cpp below it except tests and test fixtures.
# Tests (*_test.cpp) and the shared fixtures of testing/ folders form one test executable.
set(TEPALI_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wsuggest-override -Wnon-virtual-dtor)
option(TEPALI_WERROR "Treat warnings in our code as errors" OFF)
if(TEPALI_WERROR)
    list(APPEND TEPALI_WARNINGS -Werror)
endif()

function(tepali_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(lib_sources "")
    set(test_sources "")
    foreach(file IN LISTS all_sources)
        if(file MATCHES "_test\\.cpp$" OR file MATCHES "/testing/")
            list(APPEND test_sources "${file}")
        else()
            list(APPEND lib_sources "${file}")
        endif()
    endforeach()
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${TEPALI_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    # A library with only headers so far still links as an empty archive.
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)

    if(test_sources)
        add_executable(${name}_tests ${test_sources})
        # The printers must be seen by every assertion, so every test source includes them first.
        target_compile_options(${name}_tests PRIVATE ${TEPALI_WARNINGS}
            -include "${CMAKE_SOURCE_DIR}/testing/printers.h")
        target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPENDS}
            tepali_test_main Qt6::Test)
        gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Lima")
    endif()
endfunction()
