# Set-up and everyday commands. `make run` and `make test` work on a fresh Debian 12 machine:
# they install what is missing, build, and then start the program or run every test.

BUILD      ?= build
ASAN_BUILD ?= build-asan
GENERATOR  ?= Ninja
# Extra CMake options for the configure step, e.g. CMAKE_OPTIONS=-DZARBIN_WERROR=ON (as CI builds).
CMAKE_OPTIONS ?=
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Every Debian package the project needs to build, test, run and print.
PACKAGES := g++ cmake ninja-build pkg-config \
            qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n qt6-qpa-plugins libgl-dev \
            libsqlite3-dev sqlite3 unzip clang-format libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev libzip-dev libfreexl-dev \
            fonts-liberation2 adwaita-icon-theme locales ccache mold
# The office suite the file-exchange tests read our files with. Its -nogui packages conflict with a
# desktop LibreOffice, so they are installed only where no `soffice` is present.
OFFICE_PACKAGES := libreoffice-calc-nogui libreoffice-writer-nogui

.PHONY: all deps configure build install run test test-asan bench demo screenshots format format-check clean fuzz fuzz-deps

all: build

deps:
	@wanted="$(PACKAGES)"; command -v soffice >/dev/null || wanted="$$wanted $(OFFICE_PACKAGES)"; \
	missing=""; for p in $$wanted; do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	@# Our users run under ru_RU.UTF-8: the tests write and read files in that locale too.
	@locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$$' || $(SUDO) localedef -i ru_RU -f UTF-8 ru_RU.UTF-8

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_OPTIONS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

# The program, the tool, the desktop entry, the icon and the manual under $(PREFIX); DESTDIR for
# packaging: `make install PREFIX=/usr DESTDIR=/tmp/pkg`.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

demo: build
	@if [ ! -f $(BUILD)/bin/DATA/smeta.db ]; then $(BUILD)/bin/zarbin-tool init $(BUILD)/bin/DATA --demo; fi

run: demo
	$(BUILD)/bin/zarbin

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DZARBIN_SANITIZE=ON -DZARBIN_BENCH=OFF
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j2

bench: build
	$(BUILD)/bin/zarbin_bench

# Pictures of the main window and its dialogs over the demo firm, into $(SCREENSHOTS).
SCREENSHOTS ?= screenshots
screenshots: build
	$(BUILD)/bin/zarbin_screenshots $(SCREENSHOTS)

# The report fuzzer (libFuzzer, clang): the template reader, the expression language and the layout,
# with AddressSanitizer and UndefinedBehaviorSanitizer. Not part of `make test` or CI. Runs for
# FUZZ_TIME seconds on one job from the corpus kept in the repository; new inputs go to
# $(FUZZ_BUILD)/corpus, findings to $(FUZZ_BUILD)/crash-*.
FUZZ_BUILD    ?= build-fuzz
FUZZ_TIME     ?= 120
FUZZ_CORPUS   := tests/core/printing/fuzz/corpus
FUZZ_PACKAGES := clang libclang-rt-dev
FUZZ_SOURCES  := tests/core/printing/fuzz/report_fuzz.cc $(wildcard src/core/base/*.cpp src/core/db/*.cpp) \
                 $(filter-out %/ReportHost.cpp %/DefaultReports.cpp %/Exporters.cpp %/PageRenderer.cpp %/OutputFile.cpp, \
                   $(wildcard src/core/printing/*.cpp))
FUZZ_OBJECTS  := $(patsubst %,$(FUZZ_BUILD)/%.o,$(FUZZ_SOURCES))
FUZZ_CXXFLAGS := -std=c++20 -O1 -g -fPIC -MMD -MP -Isrc -fsanitize=fuzzer-no-link,address,undefined \
                 -fno-sanitize-recover=undefined $(shell pkg-config --cflags Qt6Gui sqlite3 2>/dev/null)

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES) qt6-base-dev libsqlite3-dev pkg-config"

$(FUZZ_BUILD)/%.o: %
	@mkdir -p $(dir $@)
	clang++ $(FUZZ_CXXFLAGS) -c $< -o $@

-include $(FUZZ_OBJECTS:.o=.d)

$(FUZZ_BUILD)/report_fuzz: $(FUZZ_OBJECTS)
	clang++ -fsanitize=fuzzer,address,undefined $^ $(shell pkg-config --libs Qt6Gui sqlite3 2>/dev/null) -o $@

fuzz: fuzz-deps
	@$(MAKE) --no-print-directory $(FUZZ_BUILD)/report_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus
	cd $(FUZZ_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ./report_fuzz -max_total_time=$(FUZZ_TIME) -max_len=20000 corpus $(CURDIR)/$(FUZZ_CORPUS)

# Every C++ file of the project in the house style (.clang-format).
FORMAT_FILES = git ls-files -- '*.cpp' '*.h' '*.cc'

format:
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
