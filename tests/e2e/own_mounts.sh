# Sourced first by a script that needs mounts of its own (a small disk, a /dev of its own): it
# starts the script again in a mount namespace, as root or in a user namespace, so that nothing
# it mounts reaches the system; where no namespace can be had, the script is skipped (77).
#   . own_mounts.sh "WHAT IT MOUNTS" "$0" "$@"
if [ -z "${TOOLS_OWN_MOUNTS:-}" ]; then
  export TOOLS_OWN_MOUNTS=1
  own_mounts_what=$1
  shift
  for namespace in "--mount --propagation private" "--user --map-root-user --mount"; do
    # shellcheck disable=SC2086
    if unshare $namespace true 2>/dev/null; then exec unshare $namespace bash "$@"; fi
  done
  echo "SKIP: no mount namespace for $own_mounts_what here"
  exit 77
fi
