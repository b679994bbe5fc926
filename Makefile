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
            fonts-liberation2 adwaita-icon-theme locales ccache mold poppler-utils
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

# The fuzzers (libFuzzer, clang), built by CMake with ZARBIN_FUZZ=ON in their own folder: report_fuzz
# (the template reader, the expression language and the layout) and price_list_fuzz (the readers of
# suppliers' CSV, XLSX, ODS and XLS price lists), with AddressSanitizer and UndefinedBehaviorSanitizer.
# Not part of `make test` or CI. Each of FUZZ_TARGETS runs for FUZZ_TIME seconds on one job from the
# corpus kept in the repository; new inputs go to $(FUZZ_BUILD)/corpus-TARGET, findings to
# $(FUZZ_BUILD)/crash-* (replay one with `$(FUZZ_BUILD)/bin/TARGET FILE`).
FUZZ_BUILD    ?= build-fuzz
FUZZ_TIME     ?= 120
FUZZ_TARGETS  ?= report_fuzz price_list_fuzz
FUZZ_PACKAGES := clang libclang-rt-dev
FUZZ_CORPUS_report_fuzz     := tests/core/printing/fuzz/corpus
FUZZ_CORPUS_price_list_fuzz := tests/core/catalogues/fuzz/corpus
FUZZ_MAX_LEN_report_fuzz     := 20000
FUZZ_MAX_LEN_price_list_fuzz := 65536

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"

# $(call fuzz_run,TARGET): one fuzzer from its corpus for FUZZ_TIME seconds.
define fuzz_run
	@mkdir -p $(FUZZ_BUILD)/corpus-$(1)
	cd $(FUZZ_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ./bin/$(1) -max_total_time=$(FUZZ_TIME) -max_len=$(FUZZ_MAX_LEN_$(1)) -timeout=30 \
	  corpus-$(1) $(CURDIR)/$(FUZZ_CORPUS_$(1))

endef

fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DZARBIN_FUZZ=ON -DZARBIN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)
	$(foreach target,$(FUZZ_TARGETS),$(call fuzz_run,$(target)))

# Every C++ file of the project in the house style (.clang-format).
FORMAT_FILES = git ls-files -- '*.cpp' '*.h' '*.cc'

format:
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
