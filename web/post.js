// The last line of the game's script: the page (web/page.js) knows by it that the script came
// whole, not cut short by a dropped link.
Module.htScriptWhole = true;
