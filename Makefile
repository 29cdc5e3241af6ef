# make run: build and start the game.  make test: build and run every test, plain and sanitized,
# the real window under a virtual X display, and a short run of every fuzz target.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build deps bench bench-smoke clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/vorlan $(ARGS)

test: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	bash tests/x11/window_test.sh build
	$(MAKE) bench-smoke
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORLAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	bash tests/x11/window_test.sh build-asan
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz 20

bench: build
	./build/vorlan_bench

# Every benchmark once, briefly: proves they build and run, measures nothing.
bench-smoke:
	SDL_VIDEODRIVER=dummy ./build/vorlan_bench --benchmark_min_time=0.001 >/dev/null

clean:
	rm -rf build build-asan build-fuzz
