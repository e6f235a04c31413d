#!/usr/bin/env bash
# man_page_check.sh SIM MANPAGE: fails, naming them, when an option that
# `SIM SUBCOMMAND --help` lists is missing from the man page (troff source).
set -euo pipefail
sim="$1"
page="$(sed 's/\\-/-/g' "$2")"
missing=()
for sub in "" play odds lab advise; do
  # shellcheck disable=SC2086
  help="$("$sim" $sub --help)"
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    [ "$option" = "--help" ] && continue
    grep -qF -- "$option" <<<"$page" || missing+=("${sub:-korvane-sim} $option")
  done
  if [ -n "$sub" ] && ! grep -qE "^\.SS $sub\$" "$2"; then missing+=("subcommand $sub"); fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  printf 'missing from the man page: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "man page: every option of every subcommand is there"
