# Writes the web pages' style and script files into one C++ header, each as a constant holding
# the file's text without the lines that hold only a comment. Run by the build as
#   cmake -DOUTPUT=header -DASSETS="name=file|name=file" -P embed_assets.cmake
# and again whenever one of the files changes.
set(text "// Written by the build from the web pages' style and script files; edit those instead.\n")
string(APPEND text "#pragma once\n")
string(REPLACE "|" ";" assets "${ASSETS}")
foreach(asset IN LISTS assets)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" matched "${asset}")
  if(NOT matched)
    message(FATAL_ERROR "not NAME=FILE: ${asset}")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  file(READ "${file}" content)
  # A leading line end lets the same pattern find a comment on the first line.
  set(content "\n${content}")
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" content "${content}")
  string(REGEX REPLACE "\n[ \t]*/\\*[^\n]*\\*/[ \t]*" "" content "${content}")
  string(SUBSTRING "${content}" 1 -1 content)
  if(content MATCHES "\\)asset\"")
    message(FATAL_ERROR "${file} holds the end of the raw string that would carry it")
  endif()
  string(APPEND text "constexpr char ${name}[] = R\"asset(${content})asset\";\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
