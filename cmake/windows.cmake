# What a Windows build needs beyond the sources: the system libraries of the Windows backends and,
# when cross-built from Linux, wine to run the build's own programs and GoogleTest built from
# source with the cross compiler.

if(CMAKE_CROSSCOMPILING)
  # The resource embedder runs at build time: it is built for this machine, not for Windows.
  find_program(QUILL_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(QUILL_EMBED_COMMAND ${CMAKE_BINARY_DIR}/host/quill_embed)
  if(NOT EXISTS ${QUILL_EMBED_COMMAND}
     OR ${CMAKE_SOURCE_DIR}/tools/embed/embed.cpp IS_NEWER_THAN ${QUILL_EMBED_COMMAND})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host)
    execute_process(
      COMMAND ${QUILL_HOST_CXX} -std=c++20 -O1 ${CMAKE_SOURCE_DIR}/tools/embed/embed.cpp
              -o ${QUILL_EMBED_COMMAND}
      RESULT_VARIABLE embed_rc)
    if(NOT embed_rc EQUAL 0)
      message(FATAL_ERROR "Cannot build the resource embedder for this machine")
    endif()
  endif()
  set(QUILL_EMBED_DEPENDS ${CMAKE_SOURCE_DIR}/tools/embed/embed.cpp)

  find_program(QUILL_WINE NAMES wine NO_CMAKE_FIND_ROOT_PATH)
  if(QUILL_WINE)
    set(QUILL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  endif()

  if(QUILL_BUILD_TESTS)
    set(QUILL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian: googletest)")
    if(NOT EXISTS ${QUILL_GTEST_SOURCE_DIR}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources at ${QUILL_GTEST_SOURCE_DIR}: install googletest")
    endif()
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${QUILL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # GoogleTest's own build names its targets GTest::gtest and the like already.
    foreach(t gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${t})
        add_library(GTest::${t} ALIAS ${t})
      endif()
    endforeach()
  endif()
endif()
