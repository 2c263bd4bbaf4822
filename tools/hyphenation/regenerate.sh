#!/usr/bin/env bash
# Regenerates the pattern lists under data/hyphenation from Debian's packages: a manual step, run
# when a newer pattern release should be taken over. The normal build only packs the committed
# lists and needs none of these packages.
#
# usage: tools/hyphenation/regenerate.sh [--from-debs DIR] [--build DIR]
#
#   Without --from-debs the packages must be installed:
#     apt-get install texlive-lang-english texlive-lang-french texlive-lang-german \
#                     texlive-lang-italian texlive-lang-spanish wamerican wngerman
#   --from-debs DIR: DIR holds those packages' .deb files (apt-get download ...); they are unpacked
#                    into a temporary folder and nothing is installed.
#   --build DIR:     the build tree that has (or gets) cantiro-hyphpack; default: build
#
# French, Italian and Spanish are taken whole. English and German are fitted into the file layout
# by "cantiro-hyphpack prune", trained on every other word of the word list and checked on the
# others; the held-out figures go into the manifest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
debs=""
build="$root/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --from-debs) debs="$(cd "$2" && pwd)"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

out="$root/data/hyphenation"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Where the packages' files are, and their versions.
if [ -n "$debs" ]; then
  files="$work/root"
  mkdir -p "$files"
  for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$files"; done
  version() { local d; d="$(ls "$debs"/"$1"_*.deb | head -n1)"; dpkg-deb -f "$d" Version; }
else
  files=""
  version() { dpkg-query -W -f='${Version}' "$1"; }
fi
patterns="$files/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns"
dict="$files/usr/share/dict"

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target cantiro-hyphpack -j3 >/dev/null
pack="$build/bin/cantiro-hyphpack"

# lang  source-tag  package  word-list  word-list-package  how
sources=(
  "eng en-us     texlive-lang-english american-english wamerican prune"
  "fre fr        texlive-lang-french  -                -         whole"
  "ger de-1996   texlive-lang-german  ngerman          wngerman  prune"
  "ita it        texlive-lang-italian -                -         whole"
  "spa es        texlive-lang-spanish -                -         whole"
)

manifest="$work/MANIFEST.txt"
licences="$work/LICENCES.txt"
cat >"$manifest" <<'EOF'
Hyphenation pattern lists of Cantiro Maker
==========================================

The build packs each list NAME.pat.txt into the pattern file Lang_NAME.hyp beside the executable
(tools/hyphenation, cantiro-hyphpack pack). The lists were made by tools/hyphenation/regenerate.sh
from Debian's packages of the hyph-utf8 patterns; each list starts with its source's own notice.

Counts are those of "cantiro-hyphpack stats": patterns in the list, redundant values removed when
packing, last-letter copies added when packing (or listed: see below), trie entries used (of
8001) and ops used (of 255).

Last-letter copies: our walk starts matches at the leading boundary and at every letter but the
last one, so a pattern starting at the second-to-last letter would never fire. For every pattern
that can start there and scores the gap before its first letter, a copy with each letter (and the
boundary) in front fires one position earlier and scores the same gap. French, Italian and Spanish
get them when packed and then hyphenate exactly as a plain Liang run over the whole set (before
the word-end rules, which both apply). English and German carry the copies that earned their
entries in the list itself.

EOF
cat >"$licences" <<'EOF'
Licences of the hyphenation patterns in Lang_eng.hyp, Lang_fre.hyp, Lang_ger.hyp, Lang_ita.hyp
and Lang_spa.hyp. Each file is packed from a list made from the patterns named below; each
notice is the one that comes with those patterns.
EOF

for line in "${sources[@]}"; do
  read -r lang tag package words wordsPackage how <<<"$line"
  txt="$patterns/txt/hyph-$tag.pat.txt"
  tex="$patterns/tex/hyph-$tag.tex"
  [ -f "$txt" ] && [ -f "$tex" ] || { echo "missing $txt or $tex (is $package installed?)" >&2; exit 1; }
  ver="$(version "$package")"
  sum="$(sha256sum "$txt" | cut -d' ' -f1)"
  # The source's notice: its header comment, up to the "% ====" line.
  notice="$work/$lang.notice"
  awk '/^% ====/ || !/^%/ {exit} {print}' "$tex" >"$notice"
  list="$work/$lang.pat.txt"
  {
    cat "$notice"
    echo "%"
    echo "% Cantiro Maker: from $package $ver, hyph-$tag.pat.txt (sha256 $sum)."
    [ "$lang" = ita ] && echo "% Used under the MIT licence, one of the licences offered above."
    if [ "$how" = prune ]; then
      echo "% Fitted into our file layout by cantiro-hyphpack prune (trained on every other word of"
      echo "% $words from $wordsPackage $(version "$wordsPackage")); patterns left out or changed."
    fi
    echo "%"
  } >"$list"
  {
    echo
    echo "== Lang_$lang.hyp: hyph-$tag from $package $ver =="
    cat "$notice"
    [ "$lang" = ita ] && echo "% Used under the MIT licence, one of the licences offered above."
  } >>"$licences"

  figures=""
  if [ "$how" = prune ]; then
    [ -f "$dict/$words" ] || { echo "missing $dict/$words (is $wordsPackage installed?)" >&2; exit 1; }
    figures="$("$pack" prune "$txt" "$dict/$words" "$work/$lang.pruned" 2>"$work/$lang.log")"
    cat "$work/$lang.pruned" >>"$list"
  else
    cat "$txt" >>"$list"
  fi
  stats="$("$pack" stats "$list")"
  {
    echo "$lang.pat.txt"
    echo "  source: $package $ver, texmf-dist/tex/generic/hyph-utf8/patterns/txt/hyph-$tag.pat.txt"
    echo "  source sha256: $sum"
    if [ "$how" = prune ]; then
      echo "  fitted with: $wordsPackage $(version "$wordsPackage"), $words (sha256 $(sha256sum "$dict/$words" | cut -d' ' -f1))"
      sed 's/^/  /' "$work/$lang.log"
      echo "$figures" | sed 's/^/  /'
    else
      echo "  taken whole"
    fi
    echo "$stats" | sed 's/^/  /'
    echo "  list sha256: $(sha256sum "$list" | cut -d' ' -f1)"
    echo
  } >>"$manifest"
  cp "$list" "$out/$lang.pat.txt"
  echo "$lang: done"
done
cp "$manifest" "$out/MANIFEST.txt"
cp "$licences" "$out/LICENCES.txt"
echo "Wrote $out"
