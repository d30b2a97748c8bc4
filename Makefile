# The two commands a newcomer types: `make run` and `make test`.
# Both first make sure the Debian packages the build needs are present.

BUILD_TYPE ?= Release
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DKEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
endif
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 100000

# Everything the build, the tests, the benchmarks and the fuzzers use.
PACKAGES := cmake g++ make pkg-config clang libclang-rt-14-dev \
	libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libopenmpt-dev libpng-dev libpixman-1-dev libx11-dev \
	libgl-dev libgl1-mesa-dri libglx-mesa0 \
	googletest libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev ffmpeg doxygen \
	xvfb xauth xdotool x11-utils xfonts-base shared-mime-info libglib2.0-bin \
	emscripten dpkg-dev nodejs chromium

# Run a command under a virtual X server when there is no display.
XVFB := xvfb-run -a -s "-screen 0 1280x1024x24"
HEADLESS := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),,$(XVFB))
# The tests always run on an X server of their own, whatever display the
# user has: nothing opens on the user's screen, and no box waits for them.
TEST_DISPLAY := env -u WAYLAND_DISPLAY $(XVFB)

.PHONY: all deps build data run test install docs bench bench-peer bench-pair bench-load bench-fullscreen soak fuzz tsan web serve-web clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Missing Debian packages. Run:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends$$missing"; \
	    exit 1; \
	  fi; \
	fi

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The demo's models, pictures and music, made by the generator in assets/.
data: build
	cmake --build $(BUILD_DIR) --target demo_data -j $(JOBS)

run: data
	cd $(BUILD_DIR)/data && ../demo/quorin

# Under the sanitizers a test that fails is run once more: LeakSanitizer's own
# thread that stops the process for its check at exit now and then crashes
# ("Tracer caught signal 11"), a fault of the checker that a second run does
# not meet. A real finding fails both runs.
ifeq ($(SANITIZE),1)
CTEST_RETRY := --repeat until-pass:2
endif
test: build web
	cd $(BUILD_DIR) && $(TEST_DISPLAY) ctest -j $(JOBS) --output-on-failure --timeout 300 $(CTEST_RETRY)

# The engine for other programs: libraries, headers, the CMake package and
# kel3d.pc, the four programs and the show's data, under PREFIX; DESTDIR
# stages the whole tree in a folder (for a package).
PREFIX ?= /usr/local
install: data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The show in a web browser: build-web/quorin.html with its .js, .wasm and
# .data (the show's data made by the desktop build). The libraries it needs are
# built once from Debian's sources into a cache of their own (web/deps).
WEB_BUILD_DIR ?= build-web
WEB_PORT ?= 8000
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
web: data
	deps=$$(web/deps/build-deps.sh | tail -n 1) && \
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DKEL_WEB_DEPS="$$deps" -DKEL_WEB_DATA="$(abspath $(BUILD_DIR))/data" >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD_DIR) --target quorin -j $(JOBS)
	@# The page shows the show's first frame until the click that starts it.
	$(BUILD_DIR)/apps/kelcapture --data $(BUILD_DIR)/data --out $(WEB_BUILD_DIR)/first-frame --frames 1 >/dev/null
	mv $(WEB_BUILD_DIR)/first-frame/frame-00000.png $(WEB_BUILD_DIR)/first-frame.png && rm -r $(WEB_BUILD_DIR)/first-frame

serve-web: web
	@echo "The show: http://127.0.0.1:$(WEB_PORT)/quorin.html (Ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) --directory $(WEB_BUILD_DIR)

# The reference of the public headers, in build/docs/html.
docs: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) --target docs

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	cd build-bench && for b in bench/bench_*; do [ -x "$$b" ] && $(HEADLESS) ./$$b; done

# Our shown frames of the standard scene beside the peer engine's benchmark
# in ../shared/peer (when that folder is there), taken in turns in one run.
PEER_DIR ?= ../shared/peer
PEER_RUNS ?= 3
bench-peer: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench --target bench_direct3d_renderer -j $(JOBS)
	bench/peer_compare.sh build-bench/bench $(PEER_DIR) $(PEER_RUNS)

# This tree's shown frames beside another build's benchmark (AGAINST: a
# bench_direct3d_renderer built from another commit) and the peer's, in
# PAIR_ROUNDS rounds whose order turns round each time.
PAIR_ROUNDS ?= 6
bench-pair: deps
	@[ -n "$(AGAINST)" ] || { echo "bench-pair: AGAINST=path/to/another/bench_direct3d_renderer"; exit 2; }
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench --target bench_direct3d_renderer -j $(JOBS)
	bench/paired_rounds.sh $(PAIR_ROUNDS) "$(AGAINST)" build-bench/bench/bench_direct3d_renderer $(PEER_DIR)

# The shown frames on an idle machine and beside one busy process (at normal
# priority and at nice 10), in LOAD_ROUNDS rounds: each renderer's ratio busy / idle.
LOAD_ROUNDS ?= 2
bench-load: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench --target bench_direct3d_renderer -j $(JOBS)
	bench/load_compare.sh build-bench/bench/bench_direct3d_renderer $(LOAD_ROUNDS)

# The whole show full screen on a 1920 x 1080 screen of its own, each renderer
# idle, beside one busy process and beside a compiler at nice 10, and in a
# 640 x 480 window: the steps not drawn, the frame times and the processor
# time per second of show.
SHOW_SECONDS ?= 30
SHOW_RUNS ?= 2
bench-fullscreen: data
	bench/fullscreen_show.sh $(BUILD_DIR) $(SHOW_SECONDS) $(SHOW_RUNS)

# kelcapture over SOAK_FRAMES frames: its resident memory at a tenth of them
# and at the end (long: about half an hour for the default 100 000).
soak: data
	bench/capture_soak.sh $(BUILD_DIR) $(SOAK_FRAMES)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz --target fuzzers -j $(JOBS)
	tests/fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

# Under ThreadSanitizer: the music tests (the mixer thread against the main
# thread), the software renderer drawing one operation on two threads, and
# the Direct3D and Glide renderers reading an operation's faces ahead on the
# helper.
TSAN_ENV := SDL_AUDIODRIVER=dummy QUORIN_MESSAGE_BOXES=0 $(TEST_DISPLAY)
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
	cmake --build build-tsan --target test_sound test_kelmusic test_software_renderer test_direct3d_renderer test_glide_renderer \
	  test_platform_window test_platform_system -j $(JOBS)
	cd build-tsan/tests/tools/music && $(TSAN_ENV) ./test_sound && $(TSAN_ENV) ./test_kelmusic
	cd build-tsan/tests/engine/render/software && for t in 'Rasterizers.AnOperationShared*' 'StandardSceneFrame.*'; do \
	  $(TSAN_ENV) ./test_software_renderer --gtest_filter="$$t" || exit 1; done
	cd build-tsan/tests/engine/render/direct3d && $(TSAN_ENV) ./test_direct3d_renderer --gtest_filter='*ManyFaces*'
	cd build-tsan/tests/engine/render/glide && $(TSAN_ENV) ./test_glide_renderer --gtest_filter='*ManyFaces*'
	cd build-tsan/tests/platform/system && for t in $$(./test_platform_system --gtest_list_tests --gtest_filter='HelperThread.*:SleepingHelper.*' | awk '/^[^ ]/ { s = $$1 } /^  / { print s $$1 }'); do \
	  $(TSAN_ENV) ./test_platform_system --gtest_filter="$$t" || exit 1; done
	cd build-tsan/tests/platform/window && for t in $$(./test_platform_window --gtest_list_tests | awk '/^[^ ]/ { s = $$1 } /^  / { print s $$1 }'); do \
	  $(TSAN_ENV) ./test_platform_window --gtest_filter="$$t" || exit 1; done

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-tsan build-web
