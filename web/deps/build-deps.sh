#!/usr/bin/env bash
# Builds the browser (Emscripten, wasm32) versions of the C libraries the engine uses -- zlib,
# libpng, FreeType, SDL2, SDL2_ttf, libopenmpt -- from Debian's *source* packages, into a cache
# outside the clone: static .a files, headers and pkg-config files, -O2, no threads (no -pthread).
#
#   web/deps/build-deps.sh [--refresh]
#
# The LAST line of standard output is the install prefix (include/, lib/, lib/pkgconfig/);
# everything else goes to standard error, so a caller does:  prefix=$(web/deps/build-deps.sh | tail -n1)
#
# Cache: ${QUORIN_WEB_DEPS:-$HOME/.cache/quorin-web-deps}/<key>/{src,build,logs,prefix}, where <key>
# hashes the six source versions that were fetched and this script's own text (a changed flag
# here must not reuse libraries built with the old one). <key>/versions lists them in clear.
#
# When is the network used? The first run (or --refresh) makes its own deb-src entry from the
# machine's /etc/apt/sources.list.d/debian.sources, runs `apt-get update` on private folders
# (nothing of the machine's apt setup is touched), fetches the sources and builds (~15-20 min on
# 2 cores). It then records "<script hash> <key>" in <root>/last. A later run with the same
# script whose recorded prefix carries the .complete stamp (written last, after every expected
# file was checked) reuses it at once: no apt, no network, no emcc needed. That is sound because
# a finished prefix is a complete, self-consistent set built from Debian sources by exactly this
# recipe, and the browser build never links against anything of the machine; the only thing a
# reuse can miss is a newer Debian upload (a stable/security update) published since -- run
# with --refresh to look for one (it rebuilds only if a version actually changed).
#
# Linking against it: em++ ... -I<prefix>/include -L<prefix>/lib -lSDL2_ttf -lfreetype -lSDL2 -lopenmpt
# -lpng16 -lz, plus -fexceptions at compile and link time (libopenmpt reports every error, even
# "this is not a module", by a C++ exception that its C API catches; Emscripten's default
# -sDISABLE_EXCEPTION_CATCHING=1 would turn that into an uncaught abort).
#
# Needs: emscripten (Debian's 3.1.6), cmake, make, dpkg-dev, pkg-config; run as root it installs
# whichever is missing. Emscripten's ports (-sUSE_SDL=2 ...) are never used: they download.
# shellcheck disable=SC2016,SC2317  # literal ${prefix} in .pc templates; build_* are called as "build_$p"
set -euo pipefail
exec 3>&1 1>&2          # fd 3 = the real stdout, for the final line only

PKGS=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libopenmpt)   # build order
JOBS=2
ROOT=${QUORIN_WEB_DEPS:-$HOME/.cache/quorin-web-deps}
SELF=$(readlink -f "${BASH_SOURCE[0]}")
RECIPE=$(sha256sum <"$SELF" | cut -c1-16)

log() { printf 'build-deps: %s\n' "$*" >&2; }
die() { printf 'build-deps: error: %s\n' "$*" >&2; exit 1; }

refresh=0
for arg in "$@"; do
    case $arg in
        --refresh) refresh=1 ;;
        -h|--help) sed -n '2,9p' "$SELF" | sed 's/^# \{0,1\}//' >&3; exit 0 ;;
        *) die "unknown argument '$arg' (try --help)" ;;
    esac
done

# What a finished prefix must hold (checked before the stamp is written, and again on reuse).
EXPECTED=(
    lib/libz.a lib/libpng16.a lib/libfreetype.a lib/libSDL2.a lib/libSDL2_ttf.a lib/libopenmpt.a
    include/zlib.h include/png.h include/freetype2/ft2build.h include/SDL2/SDL.h
    include/SDL2/SDL_ttf.h include/libopenmpt/libopenmpt.h
    lib/pkgconfig/zlib.pc lib/pkgconfig/libpng16.pc lib/pkgconfig/freetype2.pc
    lib/pkgconfig/sdl2.pc lib/pkgconfig/SDL2_ttf.pc lib/pkgconfig/libopenmpt.pc
)
missing_files() {   # prints the expected files that are absent under prefix $1
    local f
    for f in "${EXPECTED[@]}"; do [[ -s $1/$f ]] || printf '%s\n' "$f"; done
}
finish() {          # $1 = cache folder holding a finished prefix
    printf '%s %s\n' "$RECIPE" "${1##*/}" >"$ROOT/last.tmp" && mv "$ROOT/last.tmp" "$ROOT/last"
    log "prefix: $1/prefix"
    printf '%s\n' "$1/prefix" >&3
    exit 0
}

mkdir -p "$ROOT"
exec 9>"$ROOT/.lock"
flock 9             # one build at a time per cache root (a second caller waits, then reuses)

# ---- warm path: reuse the last finished prefix of this very script, offline -------------------
if (( ! refresh )) && [[ -f $ROOT/last ]]; then
    read -r last_recipe last_key <"$ROOT/last" || true
    if [[ ${last_recipe:-} == "$RECIPE" && -n ${last_key:-} && -f $ROOT/$last_key/prefix/.complete ]] &&
       [[ -z $(missing_files "$ROOT/$last_key/prefix") ]]; then
        log "reusing $ROOT/$last_key (built $(date -r "$ROOT/$last_key/prefix/.complete" '+%F %T'); --refresh looks for newer Debian sources)"
        finish "$ROOT/$last_key"
    fi
fi

# ---- tools --------------------------------------------------------------------------------
declare -A TOOL_PKG=([emcc]=emscripten [em++]=emscripten [emcmake]=emscripten [emconfigure]=emscripten
    [emmake]=emscripten [cmake]=cmake [make]=make [dpkg-source]=dpkg-dev [pkg-config]=pkg-config
    [xz]=xz-utils [bzip2]=bzip2)
want=()
for t in "${!TOOL_PKG[@]}"; do command -v "$t" >/dev/null || want+=("${TOOL_PKG[$t]}"); done
if ((${#want[@]})); then
    mapfile -t want < <(printf '%s\n' "${want[@]}" | sort -u)
    (( EUID == 0 )) || die "missing tools; install: apt-get install ${want[*]}"
    log "installing ${want[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y "${want[@]}" >&2 || { apt-get update >&2 && apt-get install -y "${want[@]}" >&2; } ||
        die "could not install ${want[*]}"
fi
# Debian's emscripten needs Debian's acorn, which a non-Debian node does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The machine's own compiler flags are not for wasm: every flag below is set explicitly.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS PKG_CONFIG_PATH EM_CACHE

# ---- apt on private folders: update, pick versions, download --------------------------------
APTDIR=$ROOT/apt
mkdir -p "$APTDIR/sources.list.d" "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial" "$ROOT/dl"
[[ -r /etc/apt/sources.list.d/debian.sources ]] || die "no /etc/apt/sources.list.d/debian.sources to derive deb-src from"
sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$APTDIR/sources.list.d/debian-src.sources"
APT=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APTDIR/sources.list.d"
     -o "Dir::State::Lists=$APTDIR/lists" -o "Dir::Cache=$APTDIR/cache" -o APT::Sandbox::User=root)
log "apt-get update (private lists in $APTDIR)"
apt-get "${APT[@]}" -q update >"$APTDIR/update.log" 2>&1 || { tail -n 20 "$APTDIR/update.log" >&2; die "apt-get update failed"; }

versions_newest_first() {   # Debian version order, via dpkg
    local -a v; local i j t
    mapfile -t v < <(sort -u)
    for ((i = 0; i < ${#v[@]}; i++)); do
        for ((j = i + 1; j < ${#v[@]}; j++)); do
            if dpkg --compare-versions "${v[j]}" gt "${v[i]}"; then t=${v[i]}; v[i]=${v[j]}; v[j]=$t; fi
        done
    done
    ((${#v[@]})) && printf '%s\n' "${v[@]}"
}
# apt would take each package's newest version. Some mirrors (this workplace's among them) list
# the security suite but do not serve its pool, so a version that cannot be downloaded is
# skipped, loudly, for the next newest one; the key records what was really fetched.
declare -A VER DSC
: >"$ROOT/dl/download.log"
for p in "${PKGS[@]}"; do
    mapfile -t cands < <(apt-cache "${APT[@]}" showsrc --only-source "$p" | awk '/^Version:/ {print $2}' | versions_newest_first)
    ((${#cands[@]})) || die "$p: no source package known to apt"
    for v in "${cands[@]}"; do
        dsc=${p}_${v#*:}.dsc
        if (cd "$ROOT/dl" && apt-get "${APT[@]}" -q source --only-source --download-only "$p=$v") >>"$ROOT/dl/download.log" 2>&1 &&
           [[ -f $ROOT/dl/$dsc ]]; then
            VER[$p]=$v; DSC[$p]=$dsc; break
        fi
        log "warning: $p $v could not be downloaded (see $ROOT/dl/download.log); trying an older version"
    done
    [[ -n ${VER[$p]:-} ]] || die "$p: no version could be downloaded"
    log "source $p ${VER[$p]}"
done

manifest=$(for p in "${PKGS[@]}"; do printf '%s %s\n' "$p" "${VER[$p]}"; done; printf 'recipe %s\n' "$RECIPE")
KEY=$(sha256sum <<<"$manifest" | cut -c1-16)
CACHE=$ROOT/$KEY
PREFIX=$CACHE/prefix
if [[ -f $PREFIX/.complete && -z $(missing_files "$PREFIX") ]]; then
    log "already built for these sources: $CACHE"
    finish "$CACHE"
fi

# ---- cold build ---------------------------------------------------------------------------
log "building into $CACHE (logs in $CACHE/logs)"
rm -rf "$CACHE"
mkdir -p "$CACHE/src" "$CACHE/build" "$CACHE/logs" "$PREFIX"
printf '%s\n' "$manifest" >"$CACHE/versions"
SRC=$CACHE/src BUILD=$CACHE/build
for p in "${PKGS[@]}"; do
    # dpkg-source checks the files against the .dsc's hashes (apt verified the .dsc itself
    # through the signed Release/Sources files) and applies Debian's patches.
    dpkg-source --no-check -x "$ROOT/dl/${DSC[$p]}" "$SRC/$p" >"$CACHE/logs/unpack-$p.log" 2>&1 ||
        { tail -n 20 "$CACHE/logs/unpack-$p.log" >&2; die "$p: unpacking ${DSC[$p]} failed"; }
done

cmake_lib() {   # <name> <source dir> [cmake args...]: configure, build, install into PREFIX
    local name=$1 src=$2; shift 2
    # Release, but -O2 (CMake's Release default is -O3); static, no -fPIC; find only in PREFIX
    # and the Emscripten sysroot (the toolchain appends the latter to CMAKE_FIND_ROOT_PATH).
    emcmake cmake -S "$src" -B "$BUILD/$name" -G "Unix Makefiles" --no-warn-unused-cli \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
    cmake --build "$BUILD/$name" -j"$JOBS"
    cmake --install "$BUILD/$name"
}
ZLIB_ARGS=(-DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a")

build_zlib() {
    cd "$SRC/zlib"
    CFLAGS=-O2 emconfigure ./configure --static --prefix="$PREFIX"
    emmake make -j"$JOBS" libz.a          # plain `make` would also link the example programs
    emmake make install
}
build_libpng1.6() {
    cmake_lib libpng "$SRC/libpng1.6" "${ZLIB_ARGS[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}
build_freetype() {
    cmake_lib freetype "$SRC/freetype" "${ZLIB_ARGS[@]}" -DFT_REQUIRE_ZLIB=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
}
build_libsdl2() {
    # Emscripten's defaults: no pthreads, no shared library, no asm.
    cmake_lib sdl2 "$SRC/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
        -DSDL_PTHREADS=OFF
}
build_libsdl2-ttf() {
    local src=$SRC/libsdl2-ttf v=${VER[libsdl2-ttf]#*:}
    # Debian's +dfsg tarball has no external/ folder: VENDORED must stay off (it is by default).
    cmake_lib sdl2-ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
        -DFREETYPE_INCLUDE_DIR_ft2build="$PREFIX/include/freetype2" \
        -DFREETYPE_INCLUDE_DIR_freetype2="$PREFIX/include/freetype2" \
        -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
    # Its CMake writes SDL2_ttf.pc only for a shared build: fill the same template ourselves.
    sed -e "s|@prefix@|$PREFIX|" -e 's|@exec_prefix@|${prefix}|' -e 's|@libdir@|${exec_prefix}/lib|' \
        -e 's|@includedir@|${prefix}/include|' -e "s|@VERSION@|${v%%[+-]*}|" -e 's|@SDL_VERSION@|2.0.10|' \
        -e 's|@PC_REQUIRES@|freetype2|' -e 's|@PC_LIBS@||' "$src/SDL2_ttf.pc.in" >"$PREFIX/lib/pkgconfig/SDL2_ttf.pc"
}
build_libopenmpt() {
    cd "$SRC/libopenmpt"
    # -fexceptions: its C API catches the C++ exceptions it throws for every error (see the top).
    # --host: without it configure tries to run a test program (in node) and fails; its
    # config.sub does not know wasm32-emscripten. Every optional dependency off: none is needed
    # for module playback, and each would be one more library to build.
    emconfigure ./configure --host=wasm32-unknown-none --prefix="$PREFIX" \
        CFLAGS="-O2 -fexceptions" CXXFLAGS="-O2 -fexceptions" \
        --disable-shared --enable-static \
        --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile --without-zlib \
        --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
        --without-flac --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc
    emmake make -j"$JOBS"
    emmake make install
}

for p in "${PKGS[@]}"; do
    log "building $p ${VER[$p]} ..."
    start=$SECONDS
    set +e
    (set -euo pipefail; "build_$p") >"$CACHE/logs/$p.log" 2>&1
    rc=$?
    set -e
    if ((rc)); then
        tail -n 40 "$CACHE/logs/$p.log" >&2
        die "building $p ${VER[$p]} FAILED (exit $rc); full log: $CACHE/logs/$p.log"
    fi
    log "built $p in $((SECONDS - start)) s"
done

missing=$(missing_files "$PREFIX")
[[ -z $missing ]] || die "the build finished but these files are missing under $PREFIX: ${missing//$'\n'/ }"
rm -rf "$BUILD"          # object files: the prefix, the sources and the logs are kept
date '+%F %T' >"$PREFIX/.complete"
log "done in $SECONDS s"
finish "$CACHE"
