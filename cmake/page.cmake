# The page, track-workshop.html, where emscripten is installed: the core
# compiled to WebAssembly in a build of its own (emcmake cmake on this same
# source, in the folder page/ of this build), which the native and the
# Windows build both run. Installed beside the manual pages' data on Linux,
# at the top of the folder on Windows.
if(CRCSMTH_FUZZ)
  set(crcsmth_page_default OFF)
else()
  set(crcsmth_page_default ON)
endif()
option(CRCSMTH_PAGE "Build the page track-workshop.html (needs emscripten)"
       ${crcsmth_page_default})
if(NOT CRCSMTH_PAGE)
  return()
endif()
find_program(CRCSMTH_EMCMAKE emcmake)
if(NOT CRCSMTH_EMCMAKE)
  message(WARNING "emscripten was not found (emcmake), so the page "
                  "track-workshop.html is not built. On Debian: apt-get "
                  "install emscripten node-acorn")
  return()
endif()

# Debian's emscripten runs its optimizer with the machine's node, which
# finds Debian's acorn only along NODE_PATH.
set(page_environment ${CMAKE_COMMAND} -E env)
if(EXISTS /usr/share/nodejs/acorn)
  if(DEFINED ENV{NODE_PATH})
    list(APPEND page_environment "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
  else()
    list(APPEND page_environment NODE_PATH=/usr/share/nodejs)
  endif()
endif()
# zlib and libspng are compiled in from Debian's source packages, fetched
# here, where a failure can still leave the page out rather than fail the
# build of the programs.
set(page_options -DCMAKE_BUILD_TYPE=Release)
set(CRCSMTH_ZLIB_SOURCE_DIR "" CACHE PATH
    "zlib's source tree, to compile it into the page")
include(${PROJECT_SOURCE_DIR}/cmake/debian_source.cmake)
crcsmth_page_sources(page_zlib page_spng)
if(NOT page_zlib OR NOT page_spng)
  message(WARNING "zlib's or libspng's source could not be fetched, so the "
                  "page track-workshop.html is not built; set "
                  "CRCSMTH_ZLIB_SOURCE_DIR and CRCSMTH_SPNG_SOURCE_DIR to them")
  return()
endif()
list(APPEND page_options -DCRCSMTH_ZLIB_SOURCE_DIR=${page_zlib}
     -DCRCSMTH_SPNG_SOURCE_DIR=${page_spng})
cmake_host_system_information(RESULT page_jobs QUERY NUMBER_OF_LOGICAL_CORES)

set(page_build ${PROJECT_BINARY_DIR}/page)
set(CRCSMTH_PAGE_FILE ${page_build}/track-workshop.html)
include(ExternalProject)
ExternalProject_Add(track_workshop
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${page_build}
  CONFIGURE_COMMAND ${page_environment} ${CRCSMTH_EMCMAKE} ${CMAKE_COMMAND}
                    -G ${CMAKE_GENERATOR} ${page_options}
                    -S <SOURCE_DIR> -B <BINARY_DIR>
  BUILD_COMMAND ${page_environment} ${CMAKE_COMMAND} --build <BINARY_DIR>
                --parallel ${page_jobs}
  # Its own build knows what changed; let it look every time.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${CRCSMTH_PAGE_FILE})
message(STATUS "The page track-workshop.html is built in ${page_build}")

if(WIN32)
  install(FILES ${CRCSMTH_PAGE_FILE} DESTINATION .)
else()
  install(FILES ${CRCSMTH_PAGE_FILE}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/crcsmth)
endif()

# The page's tests drive Debian's chromium through playwright-core (npm ci
# in tests/page), comparing the page with the programs built here; CTest
# runs them where all of that is present.
if(CRCSMTH_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING AND TARGET trkpng)
  find_program(CRCSMTH_NODE node)
  find_program(CRCSMTH_CHROMIUM NAMES chromium chromium-browser)
  set(page_tests ${PROJECT_SOURCE_DIR}/tests/page)
  if(CRCSMTH_NODE AND CRCSMTH_CHROMIUM AND
     EXISTS ${page_tests}/node_modules/playwright-core)
    file(GLOB page_test_files ${page_tests}/*.test.mjs)
    add_test(NAME page_test
             COMMAND ${CRCSMTH_NODE} --test ${page_test_files}
             WORKING_DIRECTORY ${page_tests})
    set_tests_properties(page_test PROPERTIES
      ENVIRONMENT "CRCSMTH_BUILD=${PROJECT_BINARY_DIR};CRCSMTH_CHROMIUM=${CRCSMTH_CHROMIUM}")
  else()
    message(STATUS "The page's tests need node, chromium and "
                   "playwright-core (npm ci in tests/page); CTest leaves "
                   "them out")
  endif()
endif()
