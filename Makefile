# The two commands of the README: `make run` starts the player, `make test` runs every test.
JOBS ?= $(shell nproc)
MUSIC ?=
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test test-threads build build-asan bench fuzz setup setup-run install clean

# What building and running need; the tests' tools come with `setup`.
setup-run:
	@bash scripts/setup.sh run

setup:
	@bash scripts/setup.sh test

build: setup-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_TESTS=OFF -DMIVO_BENCH=OFF >/dev/null
	cmake --build build -j $(JOBS) --target mivo

run: build
	bash scripts/run.sh "$(MUSIC)" $(ARGS)

build-asan: setup
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMIVO_SANITIZE=ON -DMIVO_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build build-asan -j $(JOBS)

test: build-asan
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-threads

# The tests of the threaded components again, under ThreadSanitizer in a build folder of its own.
test-threads: setup
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_TSAN=ON -DMIVO_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build build-tsan -j $(JOBS) --target threaded_tests
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -L threads

# The installing user gets the MPRIS plug-in registered; other users run `mivo -RegServer` once.
install: build
	cmake --install build --prefix $(PREFIX)
	$(PREFIX)/bin/mivo -RegServer

bench: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_TESTS=OFF -DMIVO_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_FUZZ=ON -DMIVO_TESTS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf build build-asan build-tsan build-fuzz
