# SQLite3 Multiple Ciphers, compiled from the amalgamation that scripts/bootstrap fetches.
# -O2 on purpose: it is the slowest unit of the build and -O3 buys nothing here.
set(SQLITE3MC_DIR "${CMAKE_SOURCE_DIR}/.deps/sqlite3mc")
if(NOT EXISTS "${SQLITE3MC_DIR}/sqlite3.c")
    message(FATAL_ERROR "SQLite3 Multiple Ciphers is missing: run scripts/bootstrap")
endif()
add_library(sqlite3mc STATIC "${SQLITE3MC_DIR}/sqlite3.c")
target_include_directories(sqlite3mc SYSTEM PUBLIC "${SQLITE3MC_DIR}")
target_compile_definitions(sqlite3mc PUBLIC SQLITE_THREADSAFE=1 PRIVATE SQLITE_DQS=0 SQLITE_DEFAULT_FOREIGN_KEYS=1)
target_compile_options(sqlite3mc PRIVATE -O2 -w)
set_target_properties(sqlite3mc PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
find_package(Threads REQUIRED)
target_link_libraries(sqlite3mc PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
