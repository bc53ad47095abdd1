// axe-core (pinned npm package) on an open page: the rules of WCAG 2.0, 2.1 and 2.2 at levels A
// and AA, and the two landmark rules a page of its own should pass (one main landmark, all
// content inside landmarks).
//
// Imported: const { violations, incomplete } = await runAxe(page);

import { createRequire } from 'node:module';

const AXE_SCRIPT = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const WCAG_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
const LANDMARK_RULES = ['landmark-one-main', 'region'];

const SHOWN_NODES = 3;

// A rule's findings as "rule (impact): selector [why]; selector [why]; and N more".
export const describe = (results) => results.map((r) => {
  const nodes = r.nodes.slice(0, SHOWN_NODES).map((n) => n.target.join(' ') + (n.reasons.length ? ` [${n.reasons.join(', ')}]` : ''));
  const more = r.nodes.length > SHOWN_NODES ? `; and ${r.nodes.length - SHOWN_NODES} more` : '';
  return `${r.id} (${r.impact ?? 'needs review'}): ${nodes.join('; ')}${more}`;
});

export async function runAxe(page) {
  await page.addScriptTag({ path: AXE_SCRIPT });
  return page.evaluate(async ({ tags, extra }) => {
    const rules = [...new Set([...window.axe.getRules(tags).map((r) => r.ruleId), ...extra])];
    const { violations, incomplete } = await window.axe.run(document, { runOnly: { type: 'rule', values: rules } });
    const keep = ({ id, impact, nodes }) => ({
      id, impact, nodes: nodes.map((n) => ({ target: n.target, reasons: n.any.map((c) => c.data?.messageKey).filter(Boolean) })),
    });
    return { violations: violations.map(keep), incomplete: incomplete.map(keep) };
  }, { tags: WCAG_TAGS, extra: LANDMARK_RULES });
}
