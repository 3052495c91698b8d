#!/usr/bin/python3
"""The reference page of the notes in a real browser, and as CommonMark.

    reference_page_test.py TOOL SAMPLE_LIST [--screenshot PNG]

Makes the sample list's romcalls.h with notes (hostile ones among them),
writes its page with TOOL --reference, and opens it in headless Chromium
through chromedriver, served on localhost: the search by name, by call
number and by a note's word, / and Escape, the count, the switch, an
anchor, hostile notes shown as typed and running nothing, no request but
the page's own, the page on a phone, in print and dark, and the filter's
time over a page of 10,000 entries. The
Markdown page goes through cmark, and a person's notes come out as text.

Exits 77, and says why, where Chromium, chromedriver, selenium or cmark is
missing. Run as root, Chromium runs without its sandbox, which it needs
another user for.
"""
import http.server
import os
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading

SKIP = 77

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print('reference page test skipped: python3-selenium is not installed')
    sys.exit(SKIP)

CHROMIUM = shutil.which('chromium') or shutil.which('chromium-browser')
CHROMEDRIVER = shutil.which('chromedriver')
CMARK = shutil.which('cmark')

# Notes that would be markup, or run, were they not text.
HOSTILE = ('<script>window.pwned = 1</script> <img src=x '
           'onerror="window.pwned = 2"> </section> &amp; "quoted" \'single\'')

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED:', what)


def run_tool(tool, folder, *arguments):
    return subprocess.run([tool, *arguments], cwd=folder, capture_output=True)


def fill_notes(include, name, use_line):
    """`include` with the fresh Use line of `name`'s block filled in."""
    fresh = b'; Function : ' + name + b' (  )\r\n;\r\n; Use : \r\n'
    at = include.find(fresh)
    if at < 0:
        raise SystemExit('no fresh block of %r' % name)
    return (include[:at] + b'; Function : ' + name + b' (short x)\r\n;\r\n'
            b'; Use : ' + use_line + b'\r\n' + include[at + len(fresh):])


def make_page(tool, folder, list_bytes, notes, page):
    """The page of `list_bytes` with `notes` (name: Use line) in folder."""
    with open(os.path.join(folder, 'exec.inc'), 'wb') as file:
        file.write(list_bytes)
    include = os.path.join(folder, 'romcalls.h')
    if os.path.exists(include):
        os.remove(include)
    made = run_tool(tool, folder)
    if made.returncode != 0 or not os.path.exists(include):
        raise SystemExit('the plain run made no romcalls.h: %r' % made.stdout)
    with open(include, 'rb') as file:
        text = file.read()
    for name, use_line in notes.items():
        text = fill_notes(text, name, use_line)
    with open(include, 'wb') as file:
        file.write(text)
    written = run_tool(tool, folder, '--reference', page)
    if written.returncode != 0:
        raise SystemExit('--reference failed: %r' % written.stdout)


class Served:
    """The folder served on localhost, noting every path asked for."""

    def __init__(self, folder):
        asked = self.asked = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *arguments, **options):
                super().__init__(*arguments, directory=folder, **options)

            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

            def log_message(self, *arguments):
                pass

        self.server = socketserver.TCPServer(('127.0.0.1', 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ('--headless=new', '--disable-gpu', '--disable-quic',
                 '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync',
                 '--window-size=1200,900', '--user-data-dir=' + profile):
        options.add_argument(flag)
    # Chromium will not start as root with its sandbox; people who read the
    # page are no root.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'performance': 'ALL'})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def count_text(driver):
    return driver.find_element(By.ID, 'count').text


def requests_made(driver):
    """The URLs of every request the browser made since last asked."""
    import json
    urls = []
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        if message.get('method') == 'Network.requestWillBeSent':
            urls.append(message['params']['request']['url'])
    return urls


def check_page(driver, served, page, entries):
    driver.get(served.url(page))
    search = driver.find_element(By.ID, 'search')
    check(len(driver.find_elements(By.CSS_SELECTOR, '.entry')) == entries,
          'every entry is an element of the page')
    check(count_text(driver) == '%d of %d entries shown' % (entries, entries),
          'the count says all are shown: %r' % count_text(driver))

    # As a person types, a keystroke at a time.
    search.send_keys('Timer_B')
    shown = [element.get_attribute('id') for element in
             driver.find_elements(By.CSS_SELECTOR, '.entry:not([hidden])')]
    check(shown == ['Timer_Batt'], 'search by name: %r' % shown)
    check(count_text(driver) == '1 of %d entries shown' % entries,
          'the count follows: %r' % count_text(driver))
    search.clear()
    search.send_keys('_ROM_CALL_12B')
    shown = [element.get_attribute('id') for element in
             driver.find_elements(By.CSS_SELECTOR, '.entry:not([hidden])')]
    check(len(shown) == 1, 'search by call number: %r' % shown)
    search.clear()
    search.send_keys('12b')
    check(driver.find_elements(By.CSS_SELECTOR, '.entry:not([hidden])')[0]
          .get_attribute('id') == shown[0] if shown else False,
          'search by the call number alone')
    search.clear()
    search.send_keys('BATTERY timer')
    shown = [element.get_attribute('id') for element in
             driver.find_elements(By.CSS_SELECTOR, '.entry:not([hidden])')]
    check(shown == ['Timer_Batt'], "search by a note's words: %r" % shown)

    # Escape clears it; / puts the cursor back in it.
    search.send_keys(Keys.ESCAPE)
    check(search.get_attribute('value') == '', 'Escape clears the search')
    check(count_text(driver) == '%d of %d entries shown' % (entries, entries),
          'and every entry is shown again')
    driver.find_element(By.TAG_NAME, 'body').click()
    driver.find_element(By.TAG_NAME, 'body').send_keys('/')
    check(driver.switch_to.active_element == search, '/ focuses the search')
    check(search.get_attribute('value') == '', '/ is not typed into it')

    # The switch: only the entries with notes.
    driver.find_element(By.ID, 'noted').click()
    noted = driver.find_elements(By.CSS_SELECTOR, '.entry:not([hidden])')
    check(sorted(element.get_attribute('id') for element in noted) ==
          ['Timer_Batt', 'Top_Div_Box'],
          'the switch shows the entries with notes: %r' %
          [element.get_attribute('id') for element in noted])
    check(count_text(driver) == '2 of %d entries shown' % entries,
          'the count with the switch: %r' % count_text(driver))

    # Hostile notes: text, as typed, and nothing ran.
    notes = driver.find_element(By.CSS_SELECTOR, '#Top_Div_Box pre.notes')
    check(HOSTILE in notes.get_attribute('textContent'),
          'hostile notes shown as typed')
    check('\ufffd' in notes.get_attribute('textContent'),
          'a byte that is no UTF-8 shows as U+FFFD')
    check(driver.execute_script('return window.pwned') is None,
          'nothing a person typed ran')
    check(driver.execute_script('return document.scripts.length') == 1,
          'the page holds its own script alone')
    check(driver.execute_script(
        'return document.querySelectorAll("img, #Top_Div_Box section")'
        '.length') == 0, 'no markup came from the notes')

    # An anchor opens at its entry.
    driver.get(served.url(page + '#Timer_Batt'))
    check(driver.execute_script(
        'var target = document.querySelector(":target");'
        'return target && target.id') == 'Timer_Batt', 'an anchor opens at it')
    top, below = driver.execute_script(
        'return [document.getElementById("Timer_Batt")'
        '.getBoundingClientRect().top, document.querySelector("header")'
        '.getBoundingClientRect().bottom]')
    check(below <= top < 900,
          'the anchored entry is in view, below the header: %r' % [top, below])


def check_phone_print_and_dark(driver, served, page):
    driver.get(served.url(page))
    light = driver.execute_script(
        'return getComputedStyle(document.body).backgroundColor')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
        'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
    dark = driver.execute_script(
        'return getComputedStyle(document.body).backgroundColor')
    check(light != dark, 'dark as the system is set: %r, %r' % (light, dark))
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print'})
    check(driver.execute_script(
        'return getComputedStyle(document.querySelector(".find")).display')
          == 'none', 'the search is left out of print')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                           {'media': '', 'features': []})
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True})
    driver.get(served.url(page))
    widths = driver.execute_script(
        'return [document.documentElement.scrollWidth, window.innerWidth]')
    check(widths[0] <= widths[1],
          'nothing runs past the width of a phone: %r' % widths)
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})


def check_no_request_leaves(driver, served, page):
    requests_made(driver)
    served.asked.clear()
    driver.get(served.url(page))
    driver.find_element(By.ID, 'search').send_keys('Timer')
    urls = requests_made(driver)
    own = served.url(page)
    others = [url for url in urls if url != own and not url.startswith('data:')]
    check(others == [], 'no request leaves the page: %r' % others)
    check(served.asked == ['/' + page], 'the server was asked for the page '
          'alone: %r' % served.asked)


def filter_times(driver, served, page, queries):
    driver.get(served.url(page))
    return driver.execute_script('''
        var search = document.getElementById('search');
        var times = [];
        for (var round = 0; round < 3; ++round) {
          for (var i = 0; i < arguments[0].length; ++i) {
            var start = performance.now();
            search.value = arguments[0][i];
            search.dispatchEvent(new Event('input'));
            document.body.offsetHeight;  // its style and layout too
            times.push(performance.now() - start);
          }
        }
        return times;''', queries)


def large_list(entries):
    lines = ['JUMP_TABLE_SIZE = %d' % entries]
    for entry in range(entries):
        lines.append('Entry%d_%s = %d' % (entry, 'ABCDEFGH'[entry % 8],
                                         4 * entry))
    return ('\n'.join(lines) + '\n').encode()


def check_markdown(folder):
    rendered = subprocess.run([CMARK, '--unsafe', os.path.join(folder,
                                                               'ref.md')],
                              capture_output=True, check=True).stdout.decode()
    check('<h2>Timer_Batt</h2>' in rendered, 'a heading for each entry')
    check('&lt;script&gt;window.pwned = 1&lt;/script&gt;' in rendered,
          "a person's notes come out as text")
    check('<script' not in rendered and '<img' not in rendered,
          'no raw HTML from the notes')
    check('<em>' not in rendered and '<strong>' not in rendered,
          "no emphasis from a person's marks")
    links = rendered.count('<a href=')
    check(links == 2, 'links only of the contents: %d' % links)
    check('<a href="#timer_batt">Timer_Batt</a>' in rendered,
          'the contents link the entries with notes')


def main(arguments):
    tool, sample = os.path.abspath(arguments[0]), arguments[1]
    screenshot = None
    if '--screenshot' in arguments:
        screenshot = os.path.abspath(arguments[arguments.index('--screenshot') + 1])
    for program, package in ((CHROMIUM, 'chromium'),
                             (CHROMEDRIVER, 'chromium-driver'),
                             (CMARK, 'cmark')):
        if program is None:
            print('reference page test skipped: %s is not installed' % package)
            return SKIP
    with open(sample, 'rb') as file:
        sample_list = file.read()
    with tempfile.TemporaryDirectory(prefix='mkromcalls_page_') as folder:
        notes = {
            b'Timer_Batt': b'reads the battery timer',
            b'Top_Div_Box': HOSTILE.encode() + b' *not emphasis* _nor_ '
                            b'[a link](http://example.org) | \xff',
        }
        make_page(tool, folder, sample_list, notes, 'ref.html')
        make_page(tool, folder, sample_list, notes, 'ref.md')
        check_markdown(folder)
        with open(os.path.join(folder, 'romcalls.h'), 'rb') as file:
            entries = sum(1 for line in file if line.startswith(b'doorsos::'))
        served = Served(folder)
        driver = browser(os.path.join(folder, 'profile'))
        try:
            check_page(driver, served, 'ref.html', entries)
            check_no_request_leaves(driver, served, 'ref.html')
            check_phone_print_and_dark(driver, served, 'ref.html')
            if screenshot:
                driver.get(served.url('ref.html'))
                driver.find_element(By.ID, 'search').send_keys('timer')
                driver.save_screenshot(screenshot)
            large = large_list(10000)
            make_page(tool, folder, large, {b'Entry42_C': b'a note on 42'},
                      'large.html')
            check(driver.execute_script('return 1') == 1, 'the browser runs')
            queries = ['e', 'entry4', 'entry42_c', '_rom_call_1f', 'f',
                       'a note', 'entry9999', 'zzz', 'entry1', 'h 4', '']
            times = filter_times(driver, served, 'large.html', queries)
            median = statistics.median(times)
            print('filter over 10,000 entries: median %.2f ms, slowest %.2f ms'
                  ' (%d keystrokes)' % (median, max(times), len(times)))
            check(median <= 16, 'the filter keeps to a frame: median %.2f ms'
                  % median)
            check(driver.execute_script(
                'return document.querySelectorAll(".entry").length') == 10000,
                'every entry of the large page is an element')
        finally:
            driver.quit()
            served.close()
    if failures:
        print('%d checks of the page failed' % len(failures))
        return 1
    print('the reference page: every check passed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
