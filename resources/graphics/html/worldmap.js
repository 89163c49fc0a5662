// The world map of the map pages (the geotag page and the photos' map):
// coarse outlines of the land as (longitude, latitude) corners, drawn as SVG
// shapes through the page's own projection. Works without a network.
var WorldMap = (function () {
    "use strict";
    var SVG = "http://www.w3.org/2000/svg";
    var LAND = [
        [-168, 65, -140, 70, -95, 72, -80, 63, -60, 55, -55, 47, -70, 43, -76, 35, -81, 25, -97, 26, -97, 18,
            -87, 15, -80, 8, -85, 10, -105, 20, -117, 32, -124, 40, -125, 49, -135, 58, -150, 60, -165, 60],
        [-55, 60, -45, 60, -20, 70, -20, 80, -60, 82, -70, 76],
        [-80, 8, -75, 11, -60, 10, -50, 0, -35, -6, -40, -22, -48, -28, -58, -38, -65, -45, -68, -55, -75, -50,
            -72, -30, -70, -18, -77, -12, -81, -5],
        [-10, 36, -9, 43, -2, 44, -5, 48, 5, 53, 8, 57, 5, 62, 15, 69, 30, 71, 45, 68, 60, 70, 80, 73, 100, 77,
            120, 73, 140, 72, 160, 70, 180, 68, 180, 62, 160, 60, 155, 50, 140, 45, 130, 35, 122, 30, 121, 22,
            108, 18, 105, 10, 100, 13, 98, 8, 92, 22, 80, 15, 77, 8, 72, 20, 67, 25, 57, 25, 52, 27, 48, 30,
            35, 30, 36, 36, 28, 37, 26, 40, 15, 38, 12, 44, 5, 43, -5, 36],
        [35, 30, 43, 13, 52, 15, 60, 22, 56, 26, 48, 30],
        [-17, 21, -17, 15, -13, 8, -5, 5, 8, 4, 10, -2, 13, -12, 12, -17, 18, -34, 26, -34, 35, -25, 40, -15,
            40, -5, 51, 12, 43, 12, 35, 22, 33, 31, 20, 32, 10, 37, -6, 36, -10, 30],
        [44, -16, 50, -14, 50, -24, 44, -25],
        [114, -22, 122, -18, 130, -12, 137, -12, 142, -11, 146, -19, 153, -27, 151, -34, 146, -39, 138, -35,
            130, -32, 115, -34],
        [-6, 50, 2, 51, -2, 58, -6, 57],
        [130, 31, 140, 35, 142, 40, 141, 45, 139, 40, 132, 34],
        [95, 5, 105, -6, 115, -8, 120, -9, 110, -2, 100, 2],
        [109, 1, 117, 7, 119, 0, 115, -4, 110, -3],
        [131, -1, 141, -3, 150, -10, 141, -9, 134, -4],
        [172, -35, 178, -38, 174, -42, 167, -46, 171, -43],
        [-180, -72, -120, -74, -60, -64, 0, -70, 60, -67, 120, -66, 180, -72, 180, -90, -180, -90]
    ];

    // Fills the SVG group with the land; project(lng, lat) gives {x, y}.
    function drawLand(group, project) {
        group.textContent = "";
        LAND.forEach(function (shape) {
            var points = [];
            for (var i = 0; i < shape.length; i += 2) {
                var p = project(shape[i], shape[i + 1]);
                points.push(p.x.toFixed(1) + "," + p.y.toFixed(1));
            }
            var polygon = document.createElementNS(SVG, "polygon");
            polygon.setAttribute("class", "land");
            polygon.setAttribute("points", points.join(" "));
            polygon.setAttribute("fill", "#cfe0c3");
            polygon.setAttribute("stroke", "#9fb98d");
            polygon.setAttribute("stroke-width", "1");
            group.appendChild(polygon);
        });
    }

    return { drawLand: drawLand };
})();
