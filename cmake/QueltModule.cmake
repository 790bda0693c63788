# quelt_module(<folder> [DEPS <folders>...] [LIBS <targets>...])
#
# Builds src/<folder> into the static library quelt_<folder> and, when
# tests/<folder> holds sources, the GoogleTest program <folder>_tests run by CTest.
# Sources are globbed so that adding a file needs no edit here.
set(QUELT_EMPTY_SOURCE "${CMAKE_CURRENT_LIST_DIR}/empty.cpp")

function(quelt_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${name}/*.h")
  add_library(quelt_${name} STATIC ${srcs} ${QUELT_EMPTY_SOURCE})
  target_include_directories(quelt_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_options(quelt_${name} PRIVATE ${QUELT_WARNINGS})
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(quelt_${name} PUBLIC quelt_${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(quelt_${name} PUBLIC ${M_LIBS})
  endif()

  if(QUELT_BUILD_TESTS)
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp")
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      target_include_directories(${name}_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_compile_options(${name}_tests PRIVATE ${QUELT_WARNINGS})
      target_link_libraries(${name}_tests PRIVATE quelt_${name} quelt_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_definitions(${name}_tests PRIVATE
        QUELT_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        QUELT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    endif()
  endif()
endfunction()
