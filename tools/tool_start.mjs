// What the project's Node programs share at their start: the command line read through Node's
// own util.parseArgs, mistakes in it as UsageError (exit code 2), the port of --port, and the
// exit status of a run ended by a signal (128 + the signal's number, as the shell reports it).
//
// Imported: const { values, positionals, order, passedOn } = readCommandLine(argv, OPTIONS);
//           onStopSignals((code) => cleanUpThen(() => process.exit(code)));
//           ...catch (err) { exitWithError('lumivane', err); }

import os from 'node:os';
import { parseArgs } from 'node:util';

export class UsageError extends Error {}

// The port of "--port TEXT": a whole number from 0 to 65535, written in decimal digits.
export function parsePort(text) {
  if (typeof text !== 'string' || !/^[0-9]{1,5}$/.test(text) || Number(text) > 65535) {
    throw new UsageError(`--port: "${text ?? ''}" is not a port number (0 to 65535; 0 takes any free port)`);
  }
  return Number(text);
}

// Reads ARGV against OPTIONS, util.parseArgs's table of long options ({ size: { type: 'string' } }),
// where an entry may add `parse`, which turns each value into what the program keeps and throws
// a UsageError for one it refuses; values are read in the order given, the last one kept.
//   - A value option takes the next argument whatever it is ("--angle -15", "--at --phone"), or
//     the text after "=" ("--size=640x400"); with neither, it is NEEDSVALUE(option).
//   - Any other long option is UNKNOWN(argument), unless PASSON: then it and the argument after
//     it (or its "=" text) go to `passedOn`, in their order, for another program to read.
//   - An argument with a single leading dash ("-", "-x.lvp") is positional, as is anything
//     after "--".
// `order` lists the options ({ name, value }) and positionals ({ positional }) as they came, for
// a program whose positionals belong to the option before them.
export function readCommandLine(argv, options, {
  needsValue = (option) => `${option} needs a value`,
  unknown = (argument) => `unknown option ${argument}`,
  passOn = false,
} = {}) {
  const { tokens } = parseArgs({ args: argv, options: withoutParse(options), strict: false, allowPositionals: true, tokens: true });
  const values = {};
  const positionals = [];
  const order = [];
  const passedOn = [];
  let skipIndex = -1;  // the argument a passed-on option took as its value
  let lastShort = -1;  // parseArgs splits "-abc" into one token a letter, all at one index
  const positional = (text) => {
    positionals.push(text);
    order.push({ positional: text });
  };
  for (const token of tokens) {
    if (token.index === skipIndex || token.kind === 'option-terminator') continue;
    if (token.kind === 'positional') {
      positional(token.value);
      continue;
    }
    if (!token.rawName.startsWith('--')) {
      if (token.index !== lastShort) positional(argv[token.index]);
      lastShort = token.index;
      continue;
    }
    const option = Object.hasOwn(options, token.name) ? options[token.name] : null;
    if (option?.type === 'string') {
      if (token.value === undefined) throw new UsageError(needsValue(token.rawName));
      const value = option.parse ? option.parse(token.value) : token.value;
      values[token.name] = value;
      order.push({ name: token.name, value });
    } else if (option && token.value === undefined) {
      values[token.name] = true;
      order.push({ name: token.name, value: true });
    } else if (passOn && !option) {
      if (token.inlineValue) {
        passedOn.push(token.rawName, token.value);
      } else {
        if (token.index + 1 >= argv.length) throw new UsageError(needsValue(token.rawName));
        passedOn.push(token.rawName, argv[token.index + 1]);
        skipIndex = token.index + 1;
      }
    } else {
      throw new UsageError(unknown(argv[token.index]));
    }
  }
  return { values, positionals, order, passedOn };
}

function withoutParse(options) {
  return Object.fromEntries(Object.entries(options).map(([name, { type }]) => [name, { type }]));
}

// The exit status of a run ended by SIGNAL ('SIGTERM': 143).
export function exitCodeOf(signal) {
  return 128 + os.constants.signals[signal];
}

// Calls STOP(exit code) when the run is asked to end: Ctrl+C, a signal to end, a closed terminal.
// STOP may be called again by a second signal while it is still ending.
export function onStopSignals(stop) {
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => stop(exitCodeOf(signal)));
}

// Ends the run for ERR: "PREFIX: message" on standard error, and for a mistake in the call the
// usage line when there is one; exit code 2 for a mistake in the call, 1 for anything else.
export function exitWithError(prefix, err, usage = null) {
  const usageLine = err instanceof UsageError && usage ? `\nusage: ${usage}` : '';
  process.stderr.write(`${prefix}: ${err.message}${usageLine}\n`);
  process.exit(err instanceof UsageError ? 2 : 1);
}
