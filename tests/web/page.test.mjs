// The instrument's web page in a real browser: `tvo-host serve` against the
// simulated board, the machine's Chromium driven through playwright-core.
// The page must show the rack strip, the pin grid and the ball map; a pin
// the board drives must change in the grid and on the map; the page is kept
// as a screenshot.
//
// usage: node page.test.mjs --host PATH/tvo-host --out FOLDER [--kind N]
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium on the machine).
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const CHROMIUM = '/usr/bin/chromium';
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
  (arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const host = args.host;
const out = args.out || '.';
const kind = args.kind || '37';

if (!existsSync(CHROMIUM)) {
  console.log(`skipped: ${CHROMIUM} is not installed (Debian packages chromium and chromium-driver)`);
  process.exit(77);
}
if (!host || !existsSync(host)) {
  console.error(`no tvo-host at ${host}`);
  process.exit(1);
}

const { chromium } = await import('playwright-core');
const scratch = mkdtempSync(join(tmpdir(), 'tvo-web-'));
mkdirSync(out, { recursive: true });
let server = null;
let context = null;
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures += 1;
}

// Starts the server and answers its port (from "serve-port: N").
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(host, ['--options', join(scratch, 'options'), 'serve', kind, '--port', '0', '--seconds', '120'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    const timer = setTimeout(() => reject(new Error(`no port from tvo-host serve: ${text}`)), 20000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /serve-port: (\d+)/.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.stderr.on('data', (chunk) => process.stderr.write(chunk));
    server.on('exit', (code) => reject(new Error(`tvo-host serve ended with ${code}: ${text}`)));
  });
}

try {
  const port = await startServer();
  const base = `http://127.0.0.1:${port}`;
  context = await chromium.launchPersistentContext(join(scratch, 'profile'), {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1600, height: 1150 },
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('response', (response) => { if (response.status() >= 400) console.log(`response ${response.status()}: ${response.url()}`); });
  page.setDefaultTimeout(15000);

  await page.goto(`${base}/`);
  await page.locator('.rack-name', { hasText: 'Discrete Device Controller' }).waitFor();
  check(await page.locator('.rack').getByRole('button', { name: 'Download', exact: true }).isVisible(),
    'the rack strip shows its actions');
  await page.locator('table.grid tbody tr').first().waitFor();
  const rows = await page.locator('table.grid tbody tr').count();
  check(rows > 100, `the pin grid lists the pins (${rows} rows)`);
  check(await page.evaluate(() => {
    const x = (selector) => document.querySelector(selector).getBoundingClientRect().x;
    return Math.abs(x('table.grid thead tr.heads th:nth-child(2)') - x('table.grid tbody tr td:nth-child(2)')) < 2;
  }), 'the grid\'s cells stand under their headings');
  check(await page.locator('table.grid tr.bands th', { hasText: 'From JTAG Device' }).count() === 1,
    'the grid has its bands');
  await page.locator('#ballmap circle.ball').first().waitFor();

  // An I/O ball that the boundary scan samples.
  const map = await (await fetch(`${base}/api/package`)).json();
  const ball = map.balls.find((b) => b.role === 'io' && b.scan);
  check(Boolean(ball), `the package has a sampled I/O ball (${ball && ball.name})`);

  // Live update on, as a person switches it.
  await page.locator('label.check', { hasText: 'Live Update' }).locator('input').check();
  await page.waitForFunction(() => document.querySelectorAll('#ballmap circle[data-level]').length > 0);

  const cell = page.locator('table.grid tbody tr', {
    has: page.locator(`td[data-cell="PinColumn_Number"]`, { hasText: new RegExp(`^P?${ball.name}$`) }),
  }).first().locator('td[data-cell="PinColumn_Value"] .pin-state');
  const circle = page.locator(`#ballmap circle[data-ball="${ball.name}"]`);
  await cell.waitFor();
  check(await cell.textContent() === '0' && await circle.getAttribute('data-level') === '0',
    `${ball.name} reads low while the board leaves it`);

  // The board drives it high: a click on the ball cycles low, high.
  await circle.click();
  await circle.click();
  await page.waitForFunction((name) =>
    document.querySelector(`#ballmap circle[data-ball="${name}"]`)?.dataset.level === '1', ball.name);
  await page.waitForFunction(() => [...document.querySelectorAll('.pin-state.state-1')].length > 0);
  check(await cell.textContent() === '1', `the grid shows ${ball.name} high`);
  check(await circle.getAttribute('data-level') === '1', `the ball map shows ${ball.name} high`);

  // Toggling on the board shows as toggling on the map.
  await circle.click();
  await page.waitForFunction((name) =>
    document.querySelector(`#ballmap circle[data-ball="${name}"]`)?.dataset.level === '2', ball.name);
  check(true, `the ball map shows ${ball.name} toggling`);

  // A check box of the panel acts on the form: hiding unassigned pins empties
  // the grid of a device without a project.
  await page.locator('label.check', { hasText: 'Hide Unassigned' }).locator('input').check();
  await page.waitForFunction(() => document.querySelectorAll('table.grid tbody tr').length === 0);
  check(true, 'hiding unassigned pins empties the grid');
  await page.locator('label.check', { hasText: 'Hide Unassigned' }).locator('input').uncheck();
  await page.locator('table.grid tbody tr').first().waitFor();

  await page.screenshot({ path: join(out, 'web-page.png'), fullPage: true });
  console.log(`screenshot: ${join(out, 'web-page.png')}`);
  check(problems.length === 0, `the page reported no errors${problems.length ? ': ' + problems.join('; ') : ''}`);
} catch (error) {
  check(false, error.message);
} finally {
  if (context) await context.close().catch(() => {});
  if (server && server.exitCode === null) server.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed` : 'the page works');
process.exit(failures ? 1 : 0);
