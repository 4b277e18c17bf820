# crcsmth_debian_source(<package> <file> <tree> <out>): sets <out> to a source
# tree of Debian's <package>: <tree> where that holds <file> already (one the
# user named, or one fetched before), else one that
# tools/fetch_debian_source.sh fetches there; to "" where none could be had.
function(crcsmth_debian_source package file tree out)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch_debian_source.sh
            ${package} ${file} ${tree}
    RESULT_VARIABLE fetched)
  if(fetched EQUAL 0)
    set(${out} ${tree} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# crcsmth_page_sources(<zlib> <spng>): the source trees the page compiles in,
# zlib's and libspng's: CRCSMTH_ZLIB_SOURCE_DIR and CRCSMTH_SPNG_SOURCE_DIR
# where they are set, else Debian's, fetched into this build. Each is ""
# where it could not be had.
function(crcsmth_page_sources zlib spng)
  foreach(part "zlib;zlib.h;CRCSMTH_ZLIB_SOURCE_DIR;zlib-source;${zlib}"
               "libspng;spng/spng.c;CRCSMTH_SPNG_SOURCE_DIR;spng-source;${spng}")
    list(GET part 0 package)
    list(GET part 1 file)
    list(GET part 2 variable)
    list(GET part 3 folder)
    list(GET part 4 out)
    set(tree ${${variable}})
    if(NOT tree)
      crcsmth_debian_source(${package} ${file} ${PROJECT_BINARY_DIR}/${folder}
                            tree)
    endif()
    set(${out} ${tree} PARENT_SCOPE)
  endforeach()
endfunction()
