#version 120

// Lays the ray-cast image over the scene with the depth the rays found.
// Pixels no ray lit are left alone.

uniform sampler2D imageTexture;
uniform sampler2D depthMap;

void main()
{
    vec4 colour = texture2D(imageTexture, gl_TexCoord[0].st);
    if (colour.a <= 0.0)
        discard;
    gl_FragColor = colour;
    gl_FragDepth = texture2D(depthMap, gl_TexCoord[0].st).r;
}
