// Help addresses arrive as "page.html#topic?locale=en_US": the program adds
// the locale after the topic, so the browser takes "topic?locale=..." for the
// fragment and finds no such anchor. Scroll to the topic itself.
(function () {
    var topic = decodeURIComponent(location.hash.replace(/^#/, "").split("?")[0]);
    var target = topic ? document.getElementById(topic) : null;
    if (target)
        target.scrollIntoView();
})();
