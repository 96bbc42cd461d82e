# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the files that go beside the programs.

# Installs FILE (a file made in the build tree) gzipped as Debian wants manual
# pages and changelogs: at the highest compression, with no name or time in the
# header, so that the same file gives the same bytes.
function(kavelo_install_gzipped file destination)
  get_filename_component(name "${file}" NAME)
  set(gz "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz")
  add_custom_command(OUTPUT "${gz}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/gzipped"
                     COMMAND gzip -9 -n -c "${file}" > "${gz}"
                     DEPENDS "${file}" VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${destination}_${name}" target)
  add_custom_target(${target} ALL DEPENDS "${gz}")
  install(FILES "${gz}" DESTINATION "${destination}")
endfunction()

# The release day KAVELO_RELEASE_DATE (YYYY-MM-DD) as Debian's changelog
# writes it (e.g. "Wed, 16 Dec 2026 00:00:00 +0000"), into OUT.
function(kavelo_release_date_rfc2822 out)
  string(REPLACE "-" ";" ymd "${KAVELO_RELEASE_DATE}")
  list(GET ymd 0 y)
  list(GET ymd 1 m)
  list(GET ymd 2 d)
  # Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
  math(EXPR m "${m}") # no leading zero: CMake's math reads 08 as octal
  math(EXPR d "${d}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  if(m GREATER 2)
    math(EXPR mp "${m} - 3")
  else()
    math(EXPR mp "${m} + 9")
  endif()
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400")
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
  if(saved STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  endif()
  set(${out} "${stamp}" PARENT_SCOPE)
endfunction()
