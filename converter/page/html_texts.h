// The fixed texts of the HTML reference page, in one place: its style, its
// script, the markup around what the notes fill in, and the digests its
// Content-Security-Policy allows the style and the script by.
#ifndef MKROMCALLS_PAGE_HTML_TEXTS_H_
#define MKROMCALLS_PAGE_HTML_TEXTS_H_

#include <array>
#include <string_view>

#include "page/sha256.h"

namespace mkromcalls::page::html {

// clang-format off

/// The page's style: light or dark as the system is set, a column that
/// reads on a phone, the controls left out of print. An entry off screen
/// is neither laid out nor painted until it scrolls near, so that the
/// filter touches only the entries a person sees.
inline constexpr std::string_view kStyle =
    ":root{color-scheme:light dark;--ink:#1b1b1b;--paper:#fdfdfb;"
    "--faint:#6a6a6a;--line:#d9d9d4;--mark:#f3f1e7;--accent:#2958a8}"
    "@media (prefers-color-scheme:dark){:root{--ink:#e6e6e3;--paper:#16171a;"
    "--faint:#9a9a98;--line:#34363c;--mark:#202227;--accent:#8fb0ec}}"
    "*{box-sizing:border-box}"
    "body{margin:0;background:var(--paper);color:var(--ink);"
    "font:16px/1.45 system-ui,sans-serif;display:flex;flex-direction:column}"
    "header{order:0;position:sticky;top:0;z-index:1;background:var(--paper);"
    "border-bottom:1px solid var(--line);padding:.6rem 1rem}"
    "h1{font-size:1.25rem;margin:0 0 .4rem}"
    ".find{display:flex;flex-wrap:wrap;gap:.4rem 1rem;align-items:center}"
    "#search{flex:1 1 18rem;font:inherit;padding:.35rem .5rem;"
    "border:1px solid var(--line);border-radius:4px;background:var(--mark);"
    "color:inherit}"
    "#count{margin:.3rem 0 0;color:var(--faint);font-size:.9rem}"
    "#overview{order:1}#entries{order:2}#kept{order:3}"
    "#overview,#entries,#kept{padding:0 1rem;max-width:60rem;width:100%;"
    "margin:0 auto}"
    "#overview dl{display:grid;grid-template-columns:max-content 1fr;"
    "gap:.1rem 1rem}#overview dd{margin:0}"
    ".entry,.kept-set,.file-text{border-top:1px solid var(--line);"
    "padding:.5rem 0;"
    "content-visibility:auto;contain-intrinsic-size:auto 8rem;"
    "scroll-margin-top:var(--header-height,9rem)}"
    ".entry h2,.kept-set h3,.file-text h2{font-size:1.05rem;margin:.2rem 0;"
    "overflow-wrap:anywhere}"
    ".entry h2 a,.kept-set h3 a{color:var(--accent);text-decoration:none}"
    ".call{margin:0;color:var(--faint);font-size:.9rem}"
    "pre{margin:.3rem 0;padding:.4rem .6rem;background:var(--mark);"
    "border-radius:4px;overflow-x:auto;font-size:.85rem;"
    "white-space:pre-wrap;overflow-wrap:anywhere}"
    ".none{margin:.3rem 0;color:var(--faint);font-style:italic}"
    "@media print{header{position:static}.find,#count{display:none}"
    "pre{white-space:pre-wrap}.entry,.kept-set,.file-text{"
    "break-inside:avoid;"
    "content-visibility:visible}}";

/// The page's script: the index of every entry's text, made once at load,
/// and the filter that each keystroke runs on it at once, showing and
/// hiding only the entries whose state changes. / puts the cursor in the
/// search, Escape clears it. An entry a link leads to stops below the
/// header, however high it wraps.
inline constexpr std::string_view kScript =
    "(function(){'use strict';"
    "var search=document.getElementById('search');"
    "var noted=document.getElementById('noted');"
    "var count=document.getElementById('count');"
    "var header=document.querySelector('header');"
    "function fit(){document.documentElement.style.setProperty("
    "'--header-height',header.offsetHeight+8+'px');}"
    "fit();window.addEventListener('resize',fit);"
    "var entries=document.querySelectorAll('.entry');"
    "var items=Array.prototype.slice.call(entries).concat("
    "Array.prototype.slice.call(document.querySelectorAll("
    "'.file-text,.kept-set')));"
    "var text=[],withNotes=[],shown=[];"
    "for(var i=0;i<items.length;++i){"
    "text.push(items[i].textContent.toLowerCase());"
    "withNotes.push(items[i].hasAttribute('data-notes'));shown.push(true);}"
    "function filter(){"
    "var terms=search.value.toLowerCase().split(/\\s+/).filter("
    "function(term){return term.length>0;});"
    "var only=noted.checked,seen=0;"
    "for(var i=0;i<items.length;++i){"
    "var show=!only||withNotes[i];"
    "for(var t=0;show&&t<terms.length;++t){"
    "show=text[i].indexOf(terms[t])!==-1;}"
    "if(show!==shown[i]){items[i].hidden=!show;shown[i]=show;}"
    "if(show&&i<entries.length){++seen;}}"
    "count.textContent=seen+' of '+entries.length+"
    "(entries.length===1?' entry':' entries')+' shown';}"
    "search.addEventListener('input',filter);"
    "noted.addEventListener('change',filter);"
    "document.addEventListener('keydown',function(event){"
    "if(event.ctrlKey||event.metaKey||event.altKey){return;}"
    "if(event.key==='/'&&document.activeElement!==search){"
    "event.preventDefault();search.focus();}"
    "else if(event.key==='Escape'&&document.activeElement===search){"
    "search.value='';filter();}});"
    "filter();})();";

// clang-format on

/// The digests of the two, as the policy names them.
inline constexpr std::array<char, 44> kStyleDigest = base64_of(sha256(kStyle));
inline constexpr std::array<char, 44> kScriptDigest =
    base64_of(sha256(kScript));

/// The page's start, its policy around the two digests, up to its title.
inline constexpr std::string_view kHeadStart =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
    "'none'; img-src data:; base-uri 'none'; form-action 'none'; "
    "style-src 'sha256-";
inline constexpr std::string_view kAfterStyleDigest = "'; script-src 'sha256-";
inline constexpr std::string_view kAfterScriptDigest =
    "'\">\n<meta name=\"viewport\" content=\"width=device-width, "
    "initial-scale=1\">\n<meta name=\"color-scheme\" content=\"light dark\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n<title>";
/// Between the title and the style.
inline constexpr std::string_view kAfterTitle = "</title>\n<style>";
/// After the style, up to the heading of the page.
inline constexpr std::string_view kAfterStyle =
    "</style>\n</head>\n<body>\n<header>\n<h1>";
/// After the heading: the search, the switch and the count, then the
/// entries.
inline constexpr std::string_view kAfterHeading =
    "</h1>\n<div class=\"find\"><input type=\"search\" id=\"search\" "
    "placeholder=\"Search names, call numbers and notes (press /)\" "
    "aria-label=\"Search names, call numbers and notes\" autocomplete=\"off\" "
    "spellcheck=\"false\">\n<label><input type=\"checkbox\" id=\"noted\"> "
    "Only entries with notes</label></div>\n<p id=\"count\" "
    "aria-live=\"polite\"></p>\n</header>\n<main id=\"entries\">\n";
inline constexpr std::string_view kEntriesEnd = "</main>\n";

/// An entry's section, up to its id; after it, with or without anything
/// of a person's.
inline constexpr std::string_view kEntryStart =
    "<section class=\"entry\" id=\"";
inline constexpr std::string_view kKeptSetStart =
    "<section class=\"kept-set\" id=\"";
inline constexpr std::string_view kAfterNotedId = "\" data-notes>\n";
inline constexpr std::string_view kAfterId = "\">\n";
inline constexpr std::string_view kSectionEnd = "</section>\n";
/// The line of an entry's call number, around it.
inline constexpr std::string_view kCallStart = "<p class=\"call\"><code>";
inline constexpr std::string_view kCallEnd = "</code>";
inline constexpr std::string_view kLineStart = "<p class=\"call\">";
inline constexpr std::string_view kLineEnd = "</p>\n";
/// What stands in place of the notes of an entry without them, around the
/// words.
inline constexpr std::string_view kNoneStart = "<p class=\"none\">";
/// A section of the lines of romcalls.h outside the entries, up to its
/// heading's words.
inline constexpr std::string_view kFileTextStart =
    "<section class=\"file-text\" data-notes>\n<h2>";
inline constexpr std::string_view kHeadingEnd = "</h2>\n";
/// The section of the kept sets, up to its heading's words.
inline constexpr std::string_view kKeptStart = "<section id=\"kept\">\n<h2>";
/// The figures, up to their heading's words, and after them.
inline constexpr std::string_view kOverviewStart =
    "<section id=\"overview\">\n<h2>";
inline constexpr std::string_view kFiguresStart = "<dl>\n";
inline constexpr std::string_view kFiguresEnd = "</dl>\n</section>\n";
inline constexpr std::string_view kScriptStart = "<script>";
inline constexpr std::string_view kPageEnd = "</script>\n</body>\n</html>\n";

}  // namespace mkromcalls::page::html

#endif  // MKROMCALLS_PAGE_HTML_TEXTS_H_
