# Run by cpack before it packs: a sanitizer build is for tests, not for users' machines.
# The package test packs it all the same, with -D CPACK_TOOLS_ALLOW_SANITIZED=ON.
if(CPACK_TOOLS_SANITIZE AND NOT CPACK_TOOLS_ALLOW_SANITIZED)
  message(FATAL_ERROR
    "This build is instrumented with sanitizers (TOOLS_SANITIZE=ON); "
    "make the package from a build without them, such as the dev preset.")
endif()
