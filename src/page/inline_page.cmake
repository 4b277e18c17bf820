# Writes OUTPUT: TEMPLATE with its style sheet and scripts put inline, since
# a page opened from disk may not load files beside it. A script named
# workshop.js is the core, CORE; every other file lies beside TEMPLATE.
# Usage: cmake -DTEMPLATE=page.html -DCORE=workshop.js -DOUTPUT=out.html
#        -P inline_page.cmake
get_filename_component(folder ${TEMPLATE} DIRECTORY)
file(READ ${TEMPLATE} page)

# read_inline(<variable> <file> <closing tag>): the file's text, which must
# not close the element it goes in.
function(read_inline variable file closing)
  file(READ ${file} text)
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "${closing}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${file} holds ${closing}, which would end it early")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">" links
       "${page}")
foreach(link IN LISTS links)
  string(REGEX REPLACE ".*href=\"([^\"]+)\".*" "\\1" name "${link}")
  read_inline(style ${folder}/${name} "</style")
  string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
endforeach()

string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" scripts "${page}")
foreach(script IN LISTS scripts)
  string(REGEX REPLACE ".*src=\"([^\"]+)\".*" "\\1" name "${script}")
  if(name STREQUAL "workshop.js")
    set(file ${CORE})
  else()
    set(file ${folder}/${name})
  endif()
  read_inline(code ${file} "</script")
  string(REPLACE "${script}" "<script>\n${code}</script>" page "${page}")
endforeach()

file(WRITE ${OUTPUT} "${page}")
