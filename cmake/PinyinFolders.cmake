# The system folders' build: one library per folder, dependencies only on folders listed before
# it in PINYIN_SYSTEM_FOLDERS, one test binary per folder.

# pinyin_test_binary(NAME DIR LIBS...): every .cpp under DIR as one GoogleTest binary, its cases
# registered with CTest.
function(pinyin_test_binary name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # Test code builds without warnings. GCC 12's -Wrestrict misfires inside libstdc++'s string
  # copies when optimising; it stays a warning there.
  target_compile_options(${name} PRIVATE -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PINYIN_ASSETS_DIR="${PINYIN_ASSETS_DIR}"
    PINYIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# pinyin_system_folder(NAME [DEPENDS folder...]), called from NAME/CMakeLists.txt: the library
# pinyin_NAME from every .cpp of the folder, linked to the engine and to the folders it depends on,
# and the test binary NAME_tests from tests/NAME. Configuration fails when a dependency is not
# listed before NAME, or when a source includes a system folder it does not depend on, app/ or host/.
# The folder's NAME/<Name>Types.h declares register<Name>Types, which the app's table calls.
function(pinyin_system_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  list(FIND PINYIN_SYSTEM_FOLDERS ${name} own)
  if(own EQUAL -1)
    message(FATAL_ERROR "${name}/ is not in PINYIN_SYSTEM_FOLDERS (root CMakeLists.txt)")
  endif()
  foreach(dep IN LISTS arg_DEPENDS)
    list(FIND PINYIN_SYSTEM_FOLDERS ${dep} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}/ depends on ${dep}, which is not a system folder")
    elseif(NOT at LESS own)
      message(FATAL_ERROR "${name}/ may not depend on ${dep}/: it comes later in PINYIN_SYSTEM_FOLDERS")
    endif()
  endforeach()

  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()  # no code yet
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(file IN LISTS srcs headers)
    file(STRINGS ${file} includes REGEX "^#include \"[A-Za-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([A-Za-z_]+)/.*" "\\1" folder "${line}")
      if(folder STREQUAL name OR folder STREQUAL "engine" OR folder IN_LIST arg_DEPENDS)
        continue()
      endif()
      if(folder IN_LIST PINYIN_SYSTEM_FOLDERS OR folder STREQUAL "app" OR folder STREQUAL "host")
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${rel} includes ${folder}/, which ${name}/ does not depend on")
      endif()
    endforeach()
  endforeach()

  string(SUBSTRING ${name} 0 1 first)
  string(SUBSTRING ${name} 1 -1 rest)
  string(TOUPPER ${first} first)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${first}${rest}Types.h)
    message(FATAL_ERROR "${name}/${first}${rest}Types.h is missing (it declares register${first}${rest}Types)")
  endif()

  add_library(pinyin_${name} STATIC ${srcs})
  target_link_libraries(pinyin_${name} PUBLIC engine)
  foreach(dep IN LISTS arg_DEPENDS)
    target_link_libraries(pinyin_${name} PUBLIC pinyin_${dep})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PINYIN_BUILT_FOLDERS ${name})

  if(PINYIN_TESTS)
    pinyin_test_binary(${name}_tests ${CMAKE_SOURCE_DIR}/tests/${name} pinyin_app_lib host_scripted PkgConfig::HTTPLIB)
  endif()
endfunction()
