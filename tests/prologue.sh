# The start every test script shares. Sourced first, with the script's name:
#   . "$(dirname "$0")/prologue.sh" NAME          (from a script in tests/)
# It sets strict mode; ROOT, the checkout; T, a scratch folder below build/, removed when the
# script ends unless KEEP is set; and fail MESSAGE, which writes "NAME: MESSAGE" on the standard
# error and exits with 1. A script that must clean up more sets its own trap, removing "$T" too.
set -euo pipefail
LV_TEST_NAME=$1
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$ROOT/build"
T="$(mktemp -d "$ROOT/build/${LV_TEST_NAME//_/-}.XXXXXX")"
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
fail() {
  echo "$LV_TEST_NAME: $*" >&2
  exit 1
}
