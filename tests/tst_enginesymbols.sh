#!/usr/bin/env bash
# The SIMD engines' object files define no global or weak symbol but their
# entry, Pursuit::Engines::<Name>. Each is compiled for its own instruction
# set; an inline function or template instance that such a file defined as a
# weak symbol could be the copy the linker keeps for the whole program, and
# then code built for AVX-512 would run on a CPU without it (an illegal
# instruction, and only in some builds: at -O0 nothing is inlined). Everything
# else an engine defines must be internal: in an anonymous namespace, or a
# template instance over its lane type, which is in one.
#
#   tst_enginesymbols.sh OBJECT...
# The objects of pursuitcore (a CMake list, ';'-separated, is split); the
# engines' are those named engine_*.o but the scalar one, which is built for
# the same instruction set as the rest.
set -euo pipefail

objects=()
for argument in "$@"; do
    IFS=';' read -r -a parts <<<"$argument"
    objects+=("${parts[@]}")
done

checked=0
status=0
for object in "${objects[@]}"; do
    base=$(basename "$object")
    [[ $base == engine_*.o && $base != engine_scalar.* ]] || continue
    checked=$((checked + 1))
    # Defined symbols with external linkage: nm's upper-case types and 'u'
    # (unique global), weak ones (W, V) included.
    offending=$(nm -C --defined-only "$object" | awk '$2 ~ /^([A-Z]|u)$/' \
        | cut -d' ' -f3- \
        | grep -Ev '^Pursuit::Engines::[A-Za-z0-9]+$' \
        | grep -Ev '^__odr_asan\._ZN7Pursuit7Engines[0-9]+[A-Za-z0-9]+E$' \
        | grep -Ev '^DW\.ref\.__gxx_personality_v0$' || true)
    # AddressSanitizer's marker of the entry, and the reference to the C++
    # personality routine that every file with exception tables shares (data,
    # no instructions), are the only others allowed.
    if [[ -n $offending ]]; then
        echo "FAIL: $base defines symbols other code may link to:" >&2
        sed 's/^/    /' <<<"$offending" >&2
        status=1
    else
        echo "only its entry: $base"
    fi
done
if ((checked == 0)); then
    echo "FAIL: no engine object among the arguments" >&2
    exit 1
fi
exit $status
