# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build folder
# (tools/package) gives zelk_<version>_<arch>.deb.
set(ZELK_PACKAGE_MAINTAINER "Zelk maintainers <maintainers@zelk.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZELK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "amphibole-plagioclase thermometer")
# Lines of the extended description stay within 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION [[
Zelk computes equilibration temperatures of coexisting calcic amphibole
(hornblende) and plagioclase from electron-microprobe analyses. It
recalculates each amphibole analysis to a 23-oxygen structural formula,
estimates ferric iron, checks the analysis against the range of validity of
the edenite-tremolite and edenite-richterite thermometers and evaluates both
at 0, 5, 10 and 15 kbar.

The package holds the windowed application zelk, zelk-run, which runs
data files from the command line, and the Python module zelk, which runs
them, tables and pandas frames in-process and returns pandas frames.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps. What is loaded rather than linked is
# named here: the fonts that stand in for those the windows name, and Qt's platform plugins,
# without which the windows cannot open (libqt6gui6 only recommends them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins")
# The Python module is built for one python3 (its ABI is in its file name) and hands its results
# to that Python's pandas and numpy.
if(ZELK_HAVE_PYTHON)
  math(EXPR next_minor "${Python_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})"
         ", python3 (<< ${Python_VERSION_MAJOR}.${next_minor}), python3-numpy, python3-pandas")
endif()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
