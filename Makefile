# make run: build and start the game.  make test: build and run every test, plain and sanitized,
# the real window under a virtual X display, the terminal in tmux, and a short run of every fuzz target.
# make install [PREFIX=...]: install the game.  make package: build a Debian package.
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test build deps test-deps install package bench bench-smoke clean

# What building and playing need; the tests' toolchain comes with test-deps.
deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

# The build folder is a game folder of its own (the program and a copy of data/), so playing
# leaves the checkout as it was. File names in ARGS are taken from the build folder.
run: build
	cd build && ./vorlan $(ARGS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Leaves build/vorlan-didir_<version>_<arch>.deb.
package: build
	cd build && cpack -G DEB

test: test-deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	bash tests/x11/window_test.sh build
	bash tests/terminal/terminal_test.sh build
	$(MAKE) bench-smoke
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORLAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	bash tests/x11/window_test.sh build-asan
	bash tests/terminal/terminal_test.sh build-asan
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz 20

bench: test-deps build
	./build/vorlan_bench

# Every benchmark once, briefly: proves they build and run, measures nothing.
bench-smoke:
	SDL_VIDEODRIVER=dummy ./build/vorlan_bench --benchmark_min_time=0.001 >/dev/null

clean:
	rm -rf build build-asan build-fuzz
