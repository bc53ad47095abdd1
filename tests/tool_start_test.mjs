// The Node programs' shared start (tools/tool_start.mjs): how a command line is read, the mistakes
// it refuses with their texts, the port, and the exit status of a run ended by a signal.
//
//   node --test tests/tool_start_test.mjs      (ctest --preset native -R tool_start)

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { UsageError, exitCodeOf, parsePort, readCommandLine } from '../tools/tool_start.mjs';

const half = (text) => {
  if (!/^[0-9]+$/.test(text)) throw new UsageError(`--n: "${text}" is not a number`);
  return Number(text) / 2;
};
const OPTIONS = { size: { type: 'string' }, n: { type: 'string', parse: half }, phone: { type: 'boolean' } };

test('values, flags and positionals as the programs read them', () => {
  const cases = [
    // [arguments, values, positionals]
    [['a', '--size', '640x400', 'b'], { size: '640x400' }, ['a', 'b']],
    [['--size=640x400'], { size: '640x400' }, []],
    [['--size', '-15'], { size: '-15' }, []],                 // a value with a leading dash
    [['--size', '--phone'], { size: '--phone' }, []],         // a value option takes the next argument
    [['--size', ''], { size: '' }, []],
    [['--size', '1', '--size', '2'], { size: '2' }, []],      // the last one kept
    [['--n', '8'], { n: 4 }, []],                             // parse's result is what is kept
    [['--phone', 'a'], { phone: true }, ['a']],
    [['-x.lvp', '-', '-abc'], {}, ['-x.lvp', '-', '-abc']],   // single dashes are positional
    [['a', '--', '--phone', '--size'], {}, ['a', '--phone', '--size']],
  ];
  for (const [argv, values, positionals] of cases) {
    const read = readCommandLine(argv, OPTIONS);
    assert.deepEqual({ ...read.values }, values, argv.join(' '));
    assert.deepEqual(read.positionals, positionals, argv.join(' '));
  }
});

test('mistakes in the call are UsageErrors with the program\'s own texts', () => {
  const cases = [
    // [arguments, messages given, the text]
    [['a', '--size'], {}, '--size needs a value'],
    [['a', '--size'], { needsValue: () => '--size needs a number' }, '--size needs a number'],
    [['--bogus', 'a'], {}, 'unknown option --bogus'],
    [['--bogus=1'], {}, 'unknown option --bogus=1'],
    [['--phone=1'], {}, 'unknown option --phone=1'],         // a flag takes no value
    [['--bogus'], { unknown: (a) => `unexpected argument ${a}` }, 'unexpected argument --bogus'],
    [['--n', 'x', '--n'], {}, '--n: "x" is not a number'],    // values are read in their order
  ];
  for (const [argv, messages, text] of cases) {
    assert.throws(() => readCommandLine(argv, OPTIONS, messages), (err) => err instanceof UsageError && err.message === text,
      argv.join(' '));
  }
});

test('options passed on: each unknown option with its value, in order, for another program', () => {
  const read = readCommandLine(['f.lvp', '--height', '300', '--phone', '--root', '-r', '--jquery=j.js', '--size', 's'],
    OPTIONS, { passOn: true });
  assert.deepEqual(read.passedOn, ['--height', '300', '--root', '-r', '--jquery', 'j.js']);
  assert.deepEqual(read.positionals, ['f.lvp']);
  assert.deepEqual({ ...read.values }, { phone: true, size: 's' });
  assert.throws(() => readCommandLine(['f.lvp', '--height'], OPTIONS, { passOn: true }),
    (err) => err instanceof UsageError && err.message === '--height needs a value');
});

test('the order of options and positionals, for positionals that belong to the option before them', () => {
  const { order } = readCommandLine(['--phone', 'a', '--size', 's', 'b'], OPTIONS);
  assert.deepEqual(order, [{ name: 'phone', value: true }, { positional: 'a' }, { name: 'size', value: 's' }, { positional: 'b' }]);
});

test('ports: decimal digits from 0 to 65535', () => {
  for (const [text, port] of [['0', 0], ['80', 80], ['08080', 8080], ['65535', 65535]]) assert.equal(parsePort(text), port, text);
  for (const bad of ['65536', '70000', '-1', 'abc', '80.5', '0x50', '', ' 80', '1e3', '123456', undefined]) {
    assert.throws(() => parsePort(bad), (err) => err instanceof UsageError &&
      err.message === `--port: "${bad ?? ''}" is not a port number (0 to 65535; 0 takes any free port)`, String(bad));
  }
});

test('a run ended by a signal exits with 128 and the signal\'s number', async () => {
  assert.deepEqual(['SIGHUP', 'SIGINT', 'SIGTERM'].map(exitCodeOf), [129, 130, 143]);
  // A program that cleans up on the signal and then ends with the code it is given.
  const program = `import { onStopSignals } from ${JSON.stringify(new URL('../tools/tool_start.mjs', import.meta.url).href)};
    onStopSignals((code) => process.exit(code)); process.stdout.write('ready\\n'); setInterval(() => {}, 1000);`;
  for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]]) {
    const child = spawn(process.execPath, ['--input-type=module', '-e', program], { stdio: ['ignore', 'pipe', 'inherit'] });
    await new Promise((resolve) => child.stdout.once('data', resolve));
    const exited = new Promise((resolve) => child.once('exit', (status) => resolve(status)));
    child.kill(signal);
    assert.equal(await exited, code, signal);
  }
});
