# Read by cpack when it packs. Without dpkg-shlibdeps (or with
# -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF) the dependencies are the list the build wrote down.
if(NOT CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TOOLS_DEPENDS}")
endif()
